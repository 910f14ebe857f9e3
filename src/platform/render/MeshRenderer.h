// MeshRenderer: draws its object's MeshFilter mesh at the object's pose with material slot 0.
// Disabling it hides the mesh.
#pragma once
#include "platform/render/Drawable.h"

namespace wf {

class Mesh;
class MeshFilter;

class MeshRenderer : public Drawable {
  WF_COMPONENT(MeshRenderer)

 public:
  Bounds worldBounds() override;
  void Collect(RenderQueue& queue, const glm::vec3& eye) override;

 private:
  // The object's MeshFilter, looked up again only after its components changed.
  MeshFilter* Filter();
  Ref<MeshFilter> _filter;
  uint64_t _filterVersion = 0;
  Bounds _bounds;
  const Mesh* _boundsMesh = nullptr;  // compared only, never followed
  uint64_t _boundsMeshVersion = 0, _boundsPose = 0;
};

}  // namespace wf
