// Tween: the game code's shorthand for the current world's TweenScheduler
// (Tween::LocalMove(transform, to, 0.3f).SetEase(Ease::OutBack)). Each call forwards to the
// scheduler of World::Current(); with no world or no scheduler it logs an error and returns an
// empty (inactive) handle.
#pragma once
#include <functional>
#include <glm/glm.hpp>

#include "platform/scene/Color.h"
#include "platform/scene/Transform.h"
#include "platform/tween/RotationTween.h"
#include "platform/tween/SequenceHandle.h"
#include "platform/tween/ShakeTween.h"
#include "platform/tween/TweenHandle.h"

namespace wf {

// A declaration is enough, as only a pointer to it appears below; code that calls through
// Scheduler() must include TweenScheduler.h itself.
class TweenScheduler;

// A stateless set of static functions. The default arguments live only here, so changing one
// affects callers once they are recompiled.
class Tween {
 public:
  Tween() = delete;

  // The current world's scheduler, or null.
  static TweenScheduler* Scheduler();

  // The callables and the type of the end value choose among the To overloads: a getter returning
  // glm::vec3 does not fit std::function<float()>, so the float version drops out.
  static TweenHandle To(std::function<float()> get, std::function<void(float)> set, float to, float duration,
                        Ref<Object> target = {});
  static TweenHandle To(std::function<glm::vec2()> get, std::function<void(const glm::vec2&)> set,
                        const glm::vec2& to, float duration, Ref<Object> target = {});
  static TweenHandle To(std::function<glm::vec3()> get, std::function<void(const glm::vec3&)> set,
                        const glm::vec3& to, float duration, Ref<Object> target = {});
  // Here the setter comes after the numbers, unlike in To.
  static TweenHandle Float(float from, float to, float duration, std::function<void(float)> set,
                           Ref<Object> target = {});
  static TweenHandle Fade(std::function<float()> getAlpha, std::function<void(float)> setAlpha, float to,
                          float duration, Ref<Object> target = {});
  static TweenHandle ToColor(std::function<wf::Color()> get, std::function<void(const wf::Color&)> set,
                             const wf::Color& to, float duration, Ref<Object> target = {});

  static TweenHandle Move(Ref<Transform> t, const glm::vec3& to, float duration);
  static TweenHandle LocalMove(Ref<Transform> t, const glm::vec3& to, float duration);
  static TweenHandle MoveX(Ref<Transform> t, float to, float duration);
  static TweenHandle MoveY(Ref<Transform> t, float to, float duration);
  static TweenHandle MoveZ(Ref<Transform> t, float to, float duration);
  // Angles are in degrees, one per axis, and not a quaternion.
  static TweenHandle Rotate(Ref<Transform> t, const glm::vec3& degrees, float duration,
                            RotateMode mode = RotateMode::Shortest);
  static TweenHandle LocalRotate(Ref<Transform> t, const glm::vec3& degrees, float duration,
                                 RotateMode mode = RotateMode::Shortest);
  static TweenHandle Scale(Ref<Transform> t, const glm::vec3& to, float duration);
  static TweenHandle Scale(Ref<Transform> t, float to, float duration);
  // duration comes before strength, while the moves take the end value first; both are floats, so
  // a swap compiles. The defaults repeat those in ShakeSettings and must be changed in both places
  // to stay equal. To set a late option the earlier ones must be spelled out: a bool given fifth
  // would become randomness.
  static TweenHandle ShakePosition(Ref<Transform> t, float duration, float strength, int vibrato = 10,
                                   float randomness = 90, bool snapping = false, bool fadeOut = true,
                                   ShakeMode mode = ShakeMode::Full);
  // punch comes before duration, the reverse of ShakePosition.
  static TweenHandle PunchPosition(Ref<Transform> t, const glm::vec3& punch, float duration, int vibrato = 10,
                                   float elasticity = 1, bool snapping = false);

  static TweenHandle DelayedCall(float seconds, std::function<void()> fn);
  // The owner is the second argument, whereas the To family takes its target last.
  static TweenHandle DelayedCall(float seconds, Ref<Object> owner, std::function<void()> fn);
  static SequenceHandle Sequence();
  // Returns a count, not a handle, so nothing can be chained onto it.
  static int KillTweensOf(const Ref<Object>& target, bool complete = false);
};

}  // namespace wf
