// TweenHandle: what game code keeps of a tween, delayed call or sequence. A small value (slot and
// generation) that reads as inactive once the tween is killed or finished and removed; every call
// on an inactive handle does nothing. Configuration calls chain and return the handle.
#pragma once
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <utility>

#include "platform/scene/Color.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenNode.h"

namespace wf {

class TweenHandle {
 public:
  using Handler = std::function<void()>;

  TweenHandle() = default;
  explicit TweenHandle(TweenNode* node);

  // Alive: not killed and not removed (a completed tween with auto-kill off stays active).
  bool IsActive() const;
  bool IsPlaying() const;
  bool IsComplete() const;

  // Control of a top-level tween or sequence; ignored (with a warning) on a sequence's element.
  // Kill: stops where it is, no completion handler, the kill handler runs. With complete: jumps
  // to the end first, running the handlers on the way and the completion handler.
  void Kill(bool complete = false) const;
  void Complete() const;
  void Restart() const;
  void Pause() const;
  void Play() const;

  TweenHandle SetEase(Ease ease) const;
  TweenHandle SetEase(EaseCurve curve) const;
  // loops < 0: forever. Loops and delay are fixed once it starts or joins a sequence.
  TweenHandle SetLoops(int loops, LoopType type = LoopType::Restart) const;
  TweenHandle SetDelay(float seconds) const;
  // Killed without any handler when obj is destroyed.
  TweenHandle SetLink(Ref<GameObject> obj) const;
  TweenHandle SetAutoKill(bool on) const;
  // Real (unscaled) time instead of game time; delayed calls use real time already.
  TweenHandle SetRealTime(bool on = true) const;
  // An explicit start value, written at once unless setNow is false.
  TweenHandle From(float v, bool setNow = true) const;
  TweenHandle From(const glm::vec2& v, bool setNow = true) const;
  TweenHandle From(const glm::vec3& v, bool setNow = true) const;
  TweenHandle From(const Color& v, bool setNow = true) const;

  // One handler per event (setting one replaces the last). With an owner the handler is skipped
  // once the owner is gone.
  TweenHandle OnStart(Handler h) const { return On(TweenEvent::Start, {}, false, std::move(h)); }
  TweenHandle OnStart(Ref<Object> owner, Handler h) const {
    return On(TweenEvent::Start, owner, true, std::move(h));
  }
  TweenHandle OnUpdate(Handler h) const { return On(TweenEvent::Update, {}, false, std::move(h)); }
  TweenHandle OnUpdate(Ref<Object> owner, Handler h) const {
    return On(TweenEvent::Update, owner, true, std::move(h));
  }
  TweenHandle OnStepComplete(Handler h) const { return On(TweenEvent::StepComplete, {}, false, std::move(h)); }
  TweenHandle OnStepComplete(Ref<Object> owner, Handler h) const {
    return On(TweenEvent::StepComplete, owner, true, std::move(h));
  }
  TweenHandle OnComplete(Handler h) const { return On(TweenEvent::Complete, {}, false, std::move(h)); }
  TweenHandle OnComplete(Ref<Object> owner, Handler h) const {
    return On(TweenEvent::Complete, owner, true, std::move(h));
  }
  // Runs whenever it ends and is removed: after completion, Complete and Kill (not when its link
  // or target dies).
  TweenHandle OnKill(Handler h) const { return On(TweenEvent::Kill, {}, false, std::move(h)); }
  TweenHandle OnKill(Ref<Object> owner, Handler h) const {
    return On(TweenEvent::Kill, owner, true, std::move(h));
  }

  // The live node, or null.
  TweenNode* node() const;

  friend bool operator==(const TweenHandle& a, const TweenHandle& b) {
    return a._slot == b._slot && a._generation == b._generation;
  }

 private:
  TweenHandle On(TweenEvent e, Ref<Object> owner, bool owned, Handler h) const;
  TweenNode* Controllable(const char* what) const;
  TweenHandle SetFrom(const TweenValue& v, bool setNow) const;

  uint32_t _slot = 0;
  uint32_t _generation = 0;
};

namespace detail {
// The table of live tween nodes behind every handle: the engine's own process-wide registry, so
// a handle stays safe even after its scheduler is gone.
std::pair<uint32_t, uint32_t> RegisterTween(TweenNode* node);
void ReleaseTween(uint32_t slot);
TweenNode* ResolveTween(uint32_t slot, uint32_t generation);
}  // namespace detail

}  // namespace wf
