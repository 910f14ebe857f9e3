/*
 * Turns chained building calls into calls on the SequenceTween behind the handle and logs those
 * that are refused. Tweens and callbacks go through Place, while intervals go to the sequence
 * directly. Each call returns the same handle, so a chain carries on after a refusal.
 */
#include "platform/tween/SequenceHandle.h"

#include <string>

#include "platform/log/Log.h"
#include "platform/tween/CallbackTween.h"
#include "platform/tween/SequenceTween.h"
#include "platform/tween/TweenScheduler.h"

namespace wf {

namespace {
enum PlaceMode { APPEND, JOIN, INSERT };
// Marks "at the end" in PlaceCallback. Insert times are raised to at least 0 before they get
// there, so no real time equals -1.
constexpr float AT_END = -1;
}  // namespace

SequenceHandle::SequenceHandle(SequenceTween* sequence) : TweenHandle(sequence) {}

// The cast is unchecked and rests on the constructor taking nothing but a SequenceTween.
SequenceTween* SequenceHandle::sequence() const { return static_cast<SequenceTween*>(node()); }

// The time `at` matters for INSERT only. When both the sequence and the tween are gone, the
// warning names the sequence.
SequenceHandle SequenceHandle::Place(const char* what, const TweenHandle& tween, int mode, float at) const {
  SequenceTween* seq = sequence();
  TweenNode* n = tween.node();
  if (!seq || !n) {
    Log::Warning(std::string("tween sequence: ") + what +
                 " ignored: " + (seq ? "the tween is no longer active" : "the sequence is no longer active"));
    return *this;
  }
  bool ok = mode == APPEND ? seq->Append(*n) : mode == JOIN ? seq->Join(*n) : seq->Insert(at, *n);
  if (!ok) {
    // A refused call changes nothing in the sequence, so asking for the reason afterwards gives
    // the one that caused the refusal.
    const char* why = SequenceTween::RefusalReason(*seq, *n);
    Log::Error(std::string("tween sequence: cannot ") + what + ": " + (why ? why : "refused"));
  }
  return *this;
}

SequenceHandle SequenceHandle::Append(const TweenHandle& tween) const { return Place("append", tween, APPEND, 0); }
SequenceHandle SequenceHandle::Join(const TweenHandle& tween) const { return Place("join", tween, JOIN, 0); }
SequenceHandle SequenceHandle::Insert(float at, const TweenHandle& tween) const {
  return Place("insert", tween, INSERT, at);
}

// A sequence that is gone is passed over without a log line here.
SequenceHandle SequenceHandle::AppendInterval(float seconds) const {
  if (SequenceTween* seq = sequence())
    if (!seq->AppendInterval(seconds))
      Log::Error("tween sequence: cannot append an interval: the sequence has started");
  return *this;
}

SequenceHandle SequenceHandle::PrependInterval(float seconds) const {
  if (SequenceTween* seq = sequence())
    if (!seq->PrependInterval(seconds))
      Log::Error("tween sequence: cannot prepend an interval: the sequence has started");
  return *this;
}

// Wraps the handler in a zero-length tween and places it like any other. With no sequence it
// returns before creating the node, and the handler is dropped.
SequenceHandle SequenceHandle::PlaceCallback(float at, Ref<Object> owner, bool owned, Handler fn) const {
  SequenceTween* seq = sequence();
  if (!seq) return *this;
  // The node comes from the sequence's own scheduler, because a node of another scheduler would be
  // refused.
  auto& call = seq->scheduler().Create<CallbackTween>(0.0f, std::move(fn), owner, owned);
  TweenHandle h(&call);
  if (at == AT_END)
    Place("append a callback", h, APPEND, 0);
  else
    Place("insert a callback", h, INSERT, at);
  // A refused callback must not run on its own.
  if (!call.nested()) call.KillSilently();
  return *this;
}

SequenceHandle SequenceHandle::AppendCallback(Handler fn) const {
  return PlaceCallback(AT_END, {}, false, std::move(fn));
}
SequenceHandle SequenceHandle::AppendCallback(Ref<Object> owner, Handler fn) const {
  return PlaceCallback(AT_END, owner, true, std::move(fn));
}
SequenceHandle SequenceHandle::InsertCallback(float at, Handler fn) const {
  // A negative time means the start of the sequence; without the clamp, -1 would be taken for
  // AT_END.
  return PlaceCallback(std::max(0.0f, at), {}, false, std::move(fn));
}
SequenceHandle SequenceHandle::InsertCallback(float at, Ref<Object> owner, Handler fn) const {
  return PlaceCallback(std::max(0.0f, at), owner, true, std::move(fn));
}

}  // namespace wf
