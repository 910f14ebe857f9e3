/*
 * Offsets the transform from the local position stored by Startup, using a sine whose amplitude
 * shrinks as progress grows. Each Apply works from that stored origin, so offsets do not add up
 * over frames.
 */
#include "platform/tween/PunchTween.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

namespace wf {

PunchTween::PunchTween(TweenScheduler& scheduler, Ref<Transform> transform, const glm::vec3& punch, float duration,
                       int vibrato, float elasticity, bool snapping)
    : TweenNode(scheduler, duration),
      _transform(transform),
      _punch(punch),
      _vibrato(std::max(1, vibrato)),
      _elasticity(std::clamp(elasticity, 0.0f, 1.0f)),
      _snapping(snapping) {
  SetEase(Ease::Linear);
  SetTarget(Ref<Object>(transform.Get()));
}

void PunchTween::Startup() { _origin = _transform->localPosition(); }

bool PunchTween::Apply(double t, bool backwards, const Pass* pass, bool finishing) {
  const float u = std::clamp(Eased(t), 0.0f, 1.0f);
  // With _vibrato 3 and elasticity 0.5, u = 0.5 gives sin(1.5 pi) = -1, scaled to -0.5; the fade
  // halves it again, so the offset is -0.25 of the punch.
  float swing = std::sin(glm::pi<float>() * float(_vibrato) * u);
  if (swing < 0) swing *= _elasticity;
  glm::vec3 p = _origin + _punch * (swing * (1.0f - u));
  if (_snapping) p = glm::round(p);
  _transform->SetLocalPosition(p);
  return pass ? Fire(TweenEvent::Update, *pass) : true;
}

}  // namespace wf
