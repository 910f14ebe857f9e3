/*
 * Runs a timeline whose elements are nodes sorted by start time. Building calls go through one
 * placement step that also stretches the sequence's duration. Forward play moves a cursor from
 * boundary to boundary, handing each reached element its local time; backward play and seeking
 * only write values, without handlers. A false result means the pass is no longer live, because a
 * handler killed or restarted the tree, so every caller returns at once.
 */
#include "platform/tween/SequenceTween.h"

#include <algorithm>
#include <cmath>

#include "platform/tween/TweenScheduler.h"

namespace wf {

SequenceTween::SequenceTween(TweenScheduler& scheduler)
    : TweenNode(scheduler, 0), _elements(BlockPool::Allocator<Element>(scheduler.pool())) {
  SetEase(Ease::Linear);
}

bool SequenceTween::CanBuild() const { return !started() && !nested() && !killed(); }

const char* SequenceTween::RefusalReason(const SequenceTween& seq, const TweenNode& node) {
  if (seq.killed()) return "the sequence is killed";
  if (seq.started()) return "the sequence has started";
  if (seq.nested()) return "the sequence is inside another sequence";
  if (&node == &seq) return "a sequence cannot hold itself";
  if (node.killed()) return "the tween is killed";
  if (node.started()) return "the tween has started";
  if (node.nested()) return "the tween is inside a sequence already";
  if (&node.scheduler() != &seq.scheduler()) return "the tween belongs to another scheduler";
  return nullptr;
}

// Once parented, a node refuses new loops or delay, so the span measured here stays valid. An
// endless node makes the end infinite, and whatever is appended after it starts at infinity.
bool SequenceTween::Place(TweenNode& node, double start) {
  if (RefusalReason(*this, node)) return false;
  auto at = std::upper_bound(_elements.begin(), _elements.end(), start,
                             [](double s, const Element& e) { return s < e.start; });
  _elements.insert(at, Element{&node, start, State::Waiting});
  node.SetParent(this);
  _lastStart = start;
  _end = std::max(_end, start + node.Span());
  SetDuration(_end);
  return true;
}

bool SequenceTween::Append(TweenNode& node) { return Place(node, _end); }

bool SequenceTween::Join(TweenNode& node) { return Place(node, _lastStart); }

bool SequenceTween::Insert(double at, TweenNode& node) { return Place(node, std::max(0.0, at)); }

bool SequenceTween::AppendInterval(float seconds) {
  if (!CanBuild()) return false;
  // The last start stays put, so a later Join still lines up with the last element, not the
  // interval.
  _end += std::max(0.0f, seconds);
  SetDuration(_end);
  return true;
}

bool SequenceTween::PrependInterval(float seconds) {
  if (!CanBuild()) return false;
  const double s = std::max(0.0f, seconds);
  for (auto& e : _elements) e.start += s;
  _lastStart += s;
  _end += s;
  SetDuration(_end);
  return true;
}

// The last finite boundary: elements at 0 to 2 and an endless one from 4 give 4.
double SequenceTween::FiniteEnd() const {
  double end = std::isinf(_end) ? 0.0 : _end;
  for (auto& e : _elements) {
    if (!std::isinf(e.start)) end = std::max(end, e.start);
    const double stop = e.start + e.node->Span();
    if (!std::isinf(stop)) end = std::max(end, stop);
  }
  return end;
}

bool SequenceTween::Apply(double t, bool backwards, const Pass* pass, bool finishing) {
  if (!pass || backwards) {
    SeekElements(t);  // a yoyo's way back runs no handlers
    return true;
  }
  const double end = std::max(_cursor, finishing ? FiniteEnd() : t);
  // Stop at every element boundary on the way, so that handlers of overlapping elements run in
  // time order rather than element order.
  for (;;) {
    // With elements at 0 to 2 and 1 to 3, moving from 0 to 5 stops at 1, 2, 3 and 5.
    double next = end;
    for (auto& e : _elements) {
      if (e.start > _cursor && e.start < next) next = e.start;
      const double stop = e.start + e.node->Span();
      if (stop > _cursor && stop < next) next = stop;
    }
    if (!StepTo(next, *pass)) return false;
    _cursor = std::max(_cursor, next);
    if (next >= end) break;
  }
  if (finishing) {
    // What endless elements hold up (and anything placed after them) finishes now, in order.
    for (auto& e : _elements) {
      if (e.state == State::Done) continue;
      e.state = State::Running;
      if (!e.node->Reach(TWEEN_FOREVER, *pass, true)) return false;
      e.state = State::Done;
    }
  }
  return true;
}

bool SequenceTween::StepTo(double time, const Pass& pass) {
  for (auto& e : _elements) {
    if (e.state == State::Done || e.start > time) continue;
    e.state = State::Running;
    if (!e.node->Reach(time - e.start, pass, false)) return false;
    if (e.node->complete()) e.state = State::Done;
  }
  return true;
}

// Runs last to first so the earlier element writes last: at 0.5, an element starting at 1 is
// clamped to its start value, then the one running from 0 overwrites it.
void SequenceTween::SeekElements(double time) {
  for (auto it = _elements.rbegin(); it != _elements.rend(); ++it) {
    if (it->state == State::Waiting) continue;
    it->node->SeekTo(std::clamp(time - it->start, 0.0, it->node->Span()));
  }
}

void SequenceTween::ResetElements() {
  // Last to first, so that where two elements drive one value the earlier start value wins.
  for (auto it = _elements.rbegin(); it != _elements.rend(); ++it) {
    it->node->Rewind();
    it->state = State::Waiting;
  }
  _cursor = 0;
}

// A backward loop keeps element states, since seeking skips waiting elements. A forward loop
// resets them so they play again, though they stay started and keep their first start values.
void SequenceTween::OnLoopWrap(bool forward) {
  if (forward) ResetElements();
}

void SequenceTween::Rewind() {
  TweenNode::Rewind();
  ResetElements();
}

}  // namespace wf
