// SimulatedRope: a chain of small rigid bodies (sphere colliders on the rope object's layer)
// linked by ball joints: the rope a missed shot flies as. The game gives the points velocities
// and moves the first one. Owns its point objects (children of the rope's object).
#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "platform/scene/Behaviour.h"
#include "platform/scene/IPointSource.h"
#include "platform/scene/Reflection.h"

namespace wf {

class Rigidbody;

class SimulatedRope final : public Behaviour, public IPointSource {
  WF_COMPONENT(SimulatedRope)
 public:
  // The chain's bodies, first to last (made at creation).
  const std::vector<Ref<Rigidbody>>& bodies() const { return _bodies; }
  size_t pointCount() const { return _bodies.size(); }
  Rigidbody* GetPoint(size_t i) const;
  // Puts the whole chain in a straight line from `start` along `direction`, at rest.
  void LayOut(const glm::vec3& start, const glm::vec3& direction);

  const std::vector<glm::vec3>& RenderPoints() const override;
  float RenderRadius() const override { return _renderRadius; }

  void Awake() override;
  void LateUpdate() override;

 private:
  int _pointCount = 12;
  float _segmentLength = 0.25f;
  float _pointRadius = 0.05f;
  float _pointMass = 0.05f;
  float _drag = 0.5f;
  float _renderRadius = 0.02f;
  std::vector<Ref<Rigidbody>> _bodies;
  mutable std::vector<glm::vec3> _renderPoints;
};

}  // namespace wf
