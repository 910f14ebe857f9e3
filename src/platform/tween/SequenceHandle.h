// SequenceHandle: a TweenHandle to a sequence, with the building calls. Build it before its
// first frame: Append places after everything so far, Join alongside the last element placed,
// Insert at a time; intervals and callbacks likewise. Configuration chains as on TweenHandle.
#pragma once
#include <functional>

#include "platform/tween/TweenHandle.h"

namespace wf {

class SequenceTween;

class SequenceHandle : public TweenHandle {
 public:
  SequenceHandle() = default;
  explicit SequenceHandle(SequenceTween* sequence);

  // A tween made this frame (not started) joins the timeline; it stops being separate.
  SequenceHandle Append(const TweenHandle& tween) const;
  SequenceHandle Join(const TweenHandle& tween) const;
  SequenceHandle Insert(float at, const TweenHandle& tween) const;
  SequenceHandle AppendInterval(float seconds) const;
  SequenceHandle PrependInterval(float seconds) const;
  SequenceHandle AppendCallback(Handler fn) const;
  SequenceHandle AppendCallback(Ref<Object> owner, Handler fn) const;
  SequenceHandle InsertCallback(float at, Handler fn) const;
  SequenceHandle InsertCallback(float at, Ref<Object> owner, Handler fn) const;

  SequenceHandle SetLoops(int loops, LoopType type = LoopType::Restart) const {
    return Keep(TweenHandle::SetLoops(loops, type));
  }
  SequenceHandle SetDelay(float seconds) const { return Keep(TweenHandle::SetDelay(seconds)); }
  SequenceHandle SetLink(Ref<GameObject> obj) const { return Keep(TweenHandle::SetLink(obj)); }
  SequenceHandle SetAutoKill(bool on) const { return Keep(TweenHandle::SetAutoKill(on)); }
  SequenceHandle SetRealTime(bool on = true) const { return Keep(TweenHandle::SetRealTime(on)); }
  SequenceHandle OnStart(Handler h) const { return Keep(TweenHandle::OnStart(std::move(h))); }
  SequenceHandle OnStart(Ref<Object> o, Handler h) const { return Keep(TweenHandle::OnStart(o, std::move(h))); }
  SequenceHandle OnStepComplete(Handler h) const { return Keep(TweenHandle::OnStepComplete(std::move(h))); }
  SequenceHandle OnStepComplete(Ref<Object> o, Handler h) const {
    return Keep(TweenHandle::OnStepComplete(o, std::move(h)));
  }
  SequenceHandle OnComplete(Handler h) const { return Keep(TweenHandle::OnComplete(std::move(h))); }
  SequenceHandle OnComplete(Ref<Object> o, Handler h) const {
    return Keep(TweenHandle::OnComplete(o, std::move(h)));
  }
  SequenceHandle OnKill(Handler h) const { return Keep(TweenHandle::OnKill(std::move(h))); }
  SequenceHandle OnKill(Ref<Object> o, Handler h) const { return Keep(TweenHandle::OnKill(o, std::move(h))); }

 private:
  SequenceHandle Keep(const TweenHandle&) const { return *this; }
  SequenceTween* sequence() const;
  SequenceHandle Place(const char* what, const TweenHandle& tween, int mode, float at) const;
  SequenceHandle PlaceCallback(float at, Ref<Object> owner, bool owned, Handler fn) const;
};

}  // namespace wf
