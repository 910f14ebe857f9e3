// PunchTween: punches a transform's local position along a vector and lets it swing back: a
// damped oscillation around the start position with `vibrato` swings, the amplitude falling
// linearly to 0. Elasticity (0..1) scales the swings past the start (0: it only goes out and
// back). Ends at the start position.
#pragma once
#include <glm/glm.hpp>

#include "platform/scene/Transform.h"
#include "platform/tween/TweenNode.h"

namespace wf {

class PunchTween final : public TweenNode {
 public:
  PunchTween(TweenScheduler& scheduler, Ref<Transform> transform, const glm::vec3& punch, float duration,
             int vibrato, float elasticity, bool snapping);

 protected:
  void Startup() override;
  bool Apply(double t, bool backwards, const Pass* pass, bool finishing) override;

 private:
  Ref<Transform> _transform;
  glm::vec3 _punch;
  int _vibrato;
  float _elasticity;
  bool _snapping;
  glm::vec3 _origin{0.0f};
};

}  // namespace wf
