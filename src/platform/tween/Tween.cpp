/*
 * Turns static calls into calls on the scheduler of whichever world is current at that moment;
 * nothing is cached, so a change of world takes effect with the next call. The calls that create
 * something go through Forward, which finds the scheduler, runs a small lambda on it and returns
 * the resulting handle. KillTweensOf does its own lookup and treats a missing scheduler as nothing
 * to kill.
 */
#include "platform/tween/Tween.h"

#include "platform/log/Log.h"
#include "platform/scene/World.h"
#include "platform/tween/TweenScheduler.h"

namespace wf {

// Looked up afresh each time. The result belongs to that world, so use it at once and do not keep
// it.
TweenScheduler* Tween::Scheduler() {
  World* w = World::Current();
  return w ? w->GetSystem<TweenScheduler>() : nullptr;
}

namespace {
// Forwards to the current scheduler; an empty handle (and one error line) when there is none.
template <class R, class F>
R Forward(const char* what, F&& f) {
  // f runs before Forward returns, and at most once. That lets the lambdas below capture by
  // reference and move the callbacks out of their caller's parameters.
  if (TweenScheduler* s = Tween::Scheduler()) return f(*s);
  // Each wrapper passes its own name, since this text is all that tells which call failed.
  Log::Error(std::string("Tween::") + what + ": no world with a tween scheduler");
  // A default TweenHandle holds slot 0, which ResolveTween rejects, so calls chained onto it do
  // nothing and handlers given to it are dropped.
  return R();
}
}  // namespace

// get and set arrive by value and are moved on, which avoids a second copy of what they captured.
// With no scheduler the lambda does not run and both are destroyed unused on return.
TweenHandle Tween::To(std::function<float()> get, std::function<void(float)> set, float to, float duration,
                      Ref<Object> target) {
  return Forward<TweenHandle>(
      "To", [&](TweenScheduler& s) { return s.To(std::move(get), std::move(set), to, duration, target); });
}
TweenHandle Tween::To(std::function<glm::vec2()> get, std::function<void(const glm::vec2&)> set,
                      const glm::vec2& to, float duration, Ref<Object> target) {
  return Forward<TweenHandle>(
      "To", [&](TweenScheduler& s) { return s.To(std::move(get), std::move(set), to, duration, target); });
}
TweenHandle Tween::To(std::function<glm::vec3()> get, std::function<void(const glm::vec3&)> set,
                      const glm::vec3& to, float duration, Ref<Object> target) {
  return Forward<TweenHandle>(
      "To", [&](TweenScheduler& s) { return s.To(std::move(get), std::move(set), to, duration, target); });
}
// Takes its start value as an argument, so there is no getter to forward.
TweenHandle Tween::Float(float from, float to, float duration, std::function<void(float)> set,
                         Ref<Object> target) {
  return Forward<TweenHandle>(
      "Float", [&](TweenScheduler& s) { return s.Float(from, to, duration, std::move(set), target); });
}
TweenHandle Tween::Fade(std::function<float()> getAlpha, std::function<void(float)> setAlpha, float to,
                        float duration, Ref<Object> target) {
  return Forward<TweenHandle>("Fade", [&](TweenScheduler& s) {
    return s.Fade(std::move(getAlpha), std::move(setAlpha), to, duration, target);
  });
}
TweenHandle Tween::ToColor(std::function<wf::Color()> get, std::function<void(const wf::Color&)> set,
                           const wf::Color& to, float duration, Ref<Object> target) {
  return Forward<TweenHandle>("ToColor", [&](TweenScheduler& s) {
    return s.ToColor(std::move(get), std::move(set), to, duration, target);
  });
}

TweenHandle Tween::Move(Ref<Transform> t, const glm::vec3& to, float duration) {
  return Forward<TweenHandle>("Move", [&](TweenScheduler& s) { return s.Move(t, to, duration); });
}
TweenHandle Tween::LocalMove(Ref<Transform> t, const glm::vec3& to, float duration) {
  return Forward<TweenHandle>("LocalMove", [&](TweenScheduler& s) { return s.LocalMove(t, to, duration); });
}
TweenHandle Tween::MoveX(Ref<Transform> t, float to, float duration) {
  return Forward<TweenHandle>("MoveX", [&](TweenScheduler& s) { return s.MoveX(t, to, duration); });
}
TweenHandle Tween::MoveY(Ref<Transform> t, float to, float duration) {
  return Forward<TweenHandle>("MoveY", [&](TweenScheduler& s) { return s.MoveY(t, to, duration); });
}
TweenHandle Tween::MoveZ(Ref<Transform> t, float to, float duration) {
  return Forward<TweenHandle>("MoveZ", [&](TweenScheduler& s) { return s.MoveZ(t, to, duration); });
}
TweenHandle Tween::Rotate(Ref<Transform> t, const glm::vec3& degrees, float duration, RotateMode mode) {
  return Forward<TweenHandle>("Rotate", [&](TweenScheduler& s) { return s.Rotate(t, degrees, duration, mode); });
}
TweenHandle Tween::LocalRotate(Ref<Transform> t, const glm::vec3& degrees, float duration, RotateMode mode) {
  return Forward<TweenHandle>("LocalRotate",
                              [&](TweenScheduler& s) { return s.LocalRotate(t, degrees, duration, mode); });
}
TweenHandle Tween::Scale(Ref<Transform> t, const glm::vec3& to, float duration) {
  return Forward<TweenHandle>("Scale", [&](TweenScheduler& s) { return s.Scale(t, to, duration); });
}
// A plain number picks this overload because glm's vec3 constructor from one scalar is explicit:
// Scale(t, 2, 0.3f) lands here.
TweenHandle Tween::Scale(Ref<Transform> t, float to, float duration) {
  return Forward<TweenHandle>("Scale", [&](TweenScheduler& s) { return s.Scale(t, to, duration); });
}
// The settings go on by position, and bool, int and float convert to one another silently, so a
// swapped pair would still compile. Keep the order in step with the declaration and the
// scheduler's method.
TweenHandle Tween::ShakePosition(Ref<Transform> t, float duration, float strength, int vibrato, float randomness,
                                 bool snapping, bool fadeOut, ShakeMode mode) {
  return Forward<TweenHandle>("ShakePosition", [&](TweenScheduler& s) {
    return s.ShakePosition(t, duration, strength, vibrato, randomness, snapping, fadeOut, mode);
  });
}
TweenHandle Tween::PunchPosition(Ref<Transform> t, const glm::vec3& punch, float duration, int vibrato,
                                 float elasticity, bool snapping) {
  return Forward<TweenHandle>("PunchPosition", [&](TweenScheduler& s) {
    return s.PunchPosition(t, punch, duration, vibrato, elasticity, snapping);
  });
}

TweenHandle Tween::DelayedCall(float seconds, std::function<void()> fn) {
  return Forward<TweenHandle>("DelayedCall",
                              [&](TweenScheduler& s) { return s.DelayedCall(seconds, std::move(fn)); });
}
// Logs under the same name as the overload without an owner, so the error line does not tell the
// two apart.
TweenHandle Tween::DelayedCall(float seconds, Ref<Object> owner, std::function<void()> fn) {
  return Forward<TweenHandle>("DelayedCall",
                              [&](TweenScheduler& s) { return s.DelayedCall(seconds, owner, std::move(fn)); });
}
// The one wrapper with another handle type, and the reason Forward takes its return type as a
// template argument.
SequenceHandle Tween::Sequence() {
  return Forward<SequenceHandle>("Sequence", [](TweenScheduler& s) { return s.Sequence(); });
}
int Tween::KillTweensOf(const Ref<Object>& target, bool complete) {
  // Bypasses Forward, so a missing scheduler logs nothing and gives a count of 0.
  TweenScheduler* s = Scheduler();
  return s ? s->KillTweensOf(target, complete) : 0;
}

}  // namespace wf
