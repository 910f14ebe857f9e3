/*
 * Draws a list of random offsets up front, then walks it as time runs, adding the interpolated
 * offset to a saved position. Startup has to run before Apply, since it saves that origin and
 * fills the list. A restart loop replaces the list but keeps the origin, so repeated shakes do not
 * drift.
 */
#include "platform/tween/ShakeTween.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <random>

#include "platform/tween/TweenScheduler.h"

namespace wf {

namespace {
// Even over the sphere: an evenly picked height z and turn a give equal areas equal chances.
glm::vec3 RandomDirection(std::mt19937& rng) {
  std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
  std::uniform_real_distribution<float> turn(0.0f, glm::two_pi<float>());
  float z = unit(rng);
  float a = turn(rng);
  float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
  return {r * std::cos(a), r * std::sin(a), z};
}

// d turned by a random angle in [0, maxDegrees] about a random axis across it.
glm::vec3 Deviate(const glm::vec3& d, float maxDegrees, std::mt19937& rng) {
  glm::vec3 axis = glm::cross(d, RandomDirection(rng));
  // A pick nearly parallel to d gives no usable axis. Y serves instead, unless d lies along Y, and
  // then X is across it.
  if (glm::dot(axis, axis) < 1e-8f) axis = glm::cross(d, glm::vec3(0, 1, 0));
  if (glm::dot(axis, axis) < 1e-8f) axis = glm::vec3(1, 0, 0);
  std::uniform_real_distribution<float> angle(0.0f, std::max(0.0f, maxDegrees));
  return glm::angleAxis(glm::radians(angle(rng)), glm::normalize(axis)) * d;
}
}  // namespace

ShakeTween::ShakeTween(TweenScheduler& scheduler, Ref<Transform> transform, float duration,
                       const ShakeSettings& settings)
    : TweenNode(scheduler, duration), _transform(transform), _settings(settings) {
  // Roll divides by this count, and Apply needs at least two points.
  _settings.vibrato = std::max(1, _settings.vibrato);
  SetEase(Ease::Linear);
  SetTarget(Ref<Object>(transform.Get()));
}

void ShakeTween::Startup() {
  _origin = _transform->localPosition();
  Roll();
}

void ShakeTween::Roll() {
  std::mt19937& rng = scheduler().random();
  const int n = _settings.vibrato;
  _points.assign(n + 2, glm::vec3(0.0f));
  glm::vec3 dir = RandomDirection(rng);
  for (int k = 1; k <= n; ++k) {
    if (k > 1)
      dir = _settings.mode == ShakeMode::Full ? RandomDirection(rng) : Deviate(-dir, _settings.randomness, rng);
    // With 4 shakes and fade-out the amplitudes are 1, 0.75, 0.5 and 0.25.
    float amplitude = _settings.fadeOut ? float(n - k + 1) / float(n) : 1.0f;
    _points[k] = dir * _settings.strength * amplitude;
  }
}

void ShakeTween::OnLoopWrap(bool forward) {
  if (loopType() == LoopType::Restart) Roll();
}

bool ShakeTween::Apply(double t, bool backwards, const Pass* pass, bool finishing) {
  // An overshooting ease would otherwise index outside the list.
  const float u = std::clamp(Eased(t), 0.0f, 1.0f);
  const float segments = float(_points.size() - 1);
  const float x = u * segments;
  // With 4 shakes there are 5 segments: u = 0.5 gives x = 2.5, halfway from point 2 to point 3. At
  // u = 1 the min keeps i + 1 in range and f becomes 1.
  const size_t i = std::min(size_t(x), _points.size() - 2);
  const float f = x - float(i);
  glm::vec3 p = _origin + (_points[i] + (_points[i + 1] - _points[i]) * f);
  if (_settings.snapping) p = glm::round(p);
  _transform->SetLocalPosition(p);
  // Seeking and rewinding pass no pass, so they move the transform without running the update
  // handler.
  return pass ? Fire(TweenEvent::Update, *pass) : true;
}

}  // namespace wf
