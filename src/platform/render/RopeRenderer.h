// RopeRenderer: draws a polyline as an extruded tube, rebuilt each frame. The points come from a
// component on the same object offering them (IPointSource, e.g. a rope), or else from the
// listed point transforms, start to end.
#pragma once
#include <memory>
#include <vector>

#include "platform/render/Drawable.h"
#include "platform/scene/IPointSource.h"
#include "platform/scene/Transform.h"

namespace wf {

class RopeRenderer : public Drawable {
  WF_COMPONENT(RopeRenderer)

 public:
  // Tube radius; 0 takes the point source's radius.
  float radius() const { return _radius; }
  void SetRadius(float r) { _radius = r; }
  void SetPoints(std::vector<Ref<Transform>> points) { _points = std::move(points); }

  Bounds worldBounds() override;
  void Collect(RenderQueue& queue, const glm::vec3& eye) override;

  // The tube around a polyline: `sides` vertices per point, normals pointing outwards.
  static void BuildTube(const std::vector<glm::vec3>& points, float radius, int sides, Mesh& out);

 private:
  const IPointSource* Source() const;
  void GatherPoints();

  float _radius = 0;
  int _sides = 8;
  std::vector<Ref<Transform>> _points;
  std::vector<glm::vec3> _scratch;
  std::shared_ptr<Mesh> _mesh = std::make_shared<Mesh>();
  float _drawRadius = 0.05f;
};

}  // namespace wf
