// ShakeTween: shakes a transform's local position around where it was when the shake started and
// ends there. The shake visits `vibrato` random offsets, evenly spaced over the duration; each
// offset is at most `strength` per axis and falls linearly to 0 across the duration with fade-out.
// Full mode picks every direction at random; Harmonic mode reverses the previous direction and
// turns it by up to `randomness` degrees, for a back-and-forth shake. A restart loop re-rolls.
#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "platform/scene/Transform.h"
#include "platform/tween/TweenNode.h"

namespace wf {

enum class ShakeMode { Full, Harmonic };

struct ShakeSettings {
  glm::vec3 strength{1.0f};
  int vibrato = 10;
  float randomness = 90;  // degrees
  bool snapping = false;  // whole units only
  bool fadeOut = true;
  ShakeMode mode = ShakeMode::Full;
};

class ShakeTween final : public TweenNode {
 public:
  ShakeTween(TweenScheduler& scheduler, Ref<Transform> transform, float duration, const ShakeSettings& settings);

 protected:
  void Startup() override;
  bool Apply(double t, bool backwards, const Pass* pass, bool finishing) override;
  void OnLoopWrap(bool forward) override;

 private:
  void Roll();

  Ref<Transform> _transform;
  ShakeSettings _settings;
  glm::vec3 _origin{0.0f};
  std::vector<glm::vec3> _points;  // offsets: 0, the shakes, 0
};

}  // namespace wf
