#include "platform/tween/TweenNode.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "platform/scene/CallbackList.h"
#include "platform/tween/TweenHandle.h"

namespace wf {

namespace {
// Loops one frame may run through before the rest are skipped (a tiny repeating call after a
// long stall must not hang the frame).
constexpr int MAX_LOOPS_PER_MOVE = 10000;
}  // namespace

TweenNode::TweenNode(TweenScheduler& scheduler, float duration)
    : _scheduler(scheduler), _duration(std::max(0.0f, duration)) {
  auto id = detail::RegisterTween(this);
  _slot = id.first;
  _generation = id.second;
}

TweenNode::~TweenNode() { ReleaseSlot(); }

void TweenNode::ReleaseSlot() {
  if (_slot == 0) return;
  detail::ReleaseTween(_slot);
  _slot = 0;
}

bool TweenNode::SetLoops(int loops, LoopType type) {
  if (_started || _parent) return false;
  _loops = loops < 0 ? -1 : std::max(1, loops);
  _loopType = type;
  return true;
}

bool TweenNode::SetDelay(float seconds) {
  if (_started || _parent) return false;
  _delay = std::max(0.0f, seconds);
  return true;
}

void TweenNode::SetHandler(TweenEvent e, Ref<Object> owner, bool owned, Handler h) {
  auto& slot = _handlers[static_cast<size_t>(e)];
  slot.fn = std::move(h);
  slot.owner = owner;
  slot.owned = owned;
}

double TweenNode::Span() const {
  if (_loops < 0) return TWEEN_FOREVER;
  return _delay + _duration * _loops;
}

TweenNode& TweenNode::Root() {
  TweenNode* n = this;
  while (n->_parent) n = n->_parent;
  return *n;
}

float TweenNode::Eased(double t) const {
  float u = _duration > 0 ? static_cast<float>(t / _duration) : 1.0f;
  if (_curve) {
    if (u <= 0) return _curve(0);
    if (u >= 1) return _curve(1);
    return _curve(u);
  }
  return EaseValue(_ease, u);
}

TweenNode::Pass TweenNode::BeginPass() {
  TweenNode& root = Root();
  ++root._epoch;
  return Pass{&root, root._epoch};
}

bool TweenNode::Fire(TweenEvent e, const Pass& pass) {
  auto& slot = _handlers[static_cast<size_t>(e)];
  if (!slot.fn || _inert || (slot.owned && !slot.owner)) return pass.Live();
  Handler h = slot.fn;  // a copy: the handler may replace itself or kill its tween
  try {
    h();
  } catch (...) {
    ReportCallbackException("tween handler");
  }
  return pass.Live();
}

bool TweenNode::TargetGone() const { return (_hasTarget && !_target) || (_linked && !_link); }

bool TweenNode::CheckLink() {
  if (_killed) return false;
  if (!_parent && _linked && !_link) {
    KillSilently();
    return false;
  }
  return true;
}

// ---------------------------------------------------------------- playing

void TweenNode::Advance(double dt) {
  if (_killed || _parent) return;
  if (!CheckLink()) return;  // paused and kept ones die with their link too
  if (_paused || _complete) return;
  Pass pass = BeginPass();
  _clock += std::max(0.0, dt);
  if (!Reach(_clock, pass, false)) return;
  if (_complete && _autoKill) Kill(false);
}

bool TweenNode::Reach(double t, const Pass& pass, bool finishing) {
  if (!_started) {
    if (!finishing && t < _delay) return true;
    if (TargetGone()) {
      // Reads nothing: stops a top-level tween, leaves an element inert while time goes on.
      if (!ApplyChecked(0, false, &pass, false)) return false;
    } else {
      _started = true;
      Startup();
      if (!Fire(TweenEvent::Start, pass)) return false;
    }
  }
  if (!finishing && t < _delay) return true;
  return MoveTo(t - _delay, pass, finishing);
}

bool TweenNode::ApplyChecked(double t, bool backwards, const Pass* pass, bool finishing) {
  if (_inert) return true;
  if (TargetGone()) {
    // A top-level tween stops silently; inside a sequence it goes inert and the rest plays on.
    if (!_parent) {
      KillSilently();
      return false;
    }
    _inert = true;
    return true;
  }
  return Apply(t, backwards, pass, finishing);
}

bool TweenNode::MoveTo(double target, const Pass& pass, bool finishing) {
  if (_complete) return true;
  const double d = _duration;
  if (d <= 0) {
    // Instant loops: a finite count runs at once, an endless one runs one loop per call.
    for (int guard = 0; !_complete; ++guard) {
      bool last = (_loops >= 0 && _loop + 1 >= _loops) || finishing;
      if (!ApplyChecked(backwardsLoop() ? 0 : d, backwardsLoop(), &pass, finishing)) return false;
      if (!EndLoop(pass, last)) return false;
      if (_loops < 0 || guard >= MAX_LOOPS_PER_MOVE) break;
    }
    return true;
  }
  if (std::isinf(d)) {
    // A sequence holding an endless element: one pass that never ends unless finished.
    if (!finishing) {
      _position = std::max(_position, target);
      return ApplyChecked(_position, false, &pass, false);
    }
    if (!ApplyChecked(d, false, &pass, true)) return false;
    return EndLoop(pass, true);
  }
  const double full = _loops < 0 ? TWEEN_FOREVER : d * _loops;
  if (finishing) target = _loops < 0 ? d * (_loop + 1) : full;  // endless: end of this loop
  target = std::clamp(target, _position, full);
  for (int guard = 0; !_complete; ++guard) {
    const double loopStart = d * _loop;
    const double loopEnd = loopStart + d;
    const bool last = (_loops >= 0 && _loop + 1 >= _loops) || (finishing && _loops < 0);
    if (target < loopEnd) {
      _position = target;
      double t = target - loopStart;
      return ApplyChecked(backwardsLoop() ? d - t : t, backwardsLoop(), &pass, false);
    }
    _position = loopEnd;
    if (!ApplyChecked(backwardsLoop() ? 0 : d, backwardsLoop(), &pass, finishing)) return false;
    if (!EndLoop(pass, last)) return false;
    if (guard >= MAX_LOOPS_PER_MOVE && !_complete) {
      // Skip the loops a stall left behind, with no handlers.
      _loop = static_cast<int>(std::floor(target / d));
      if (_loops >= 0) _loop = std::min(_loop, _loops - 1);
      _position = std::max(_position, d * _loop);
      guard = 0;
    }
  }
  return true;
}

bool TweenNode::EndLoop(const Pass& pass, bool last) {
  // State changes come before each handler so that a handler re-entering this node (completing
  // its own sequence, say) finds this loop already ended and runs nothing twice.
  if (_endedLoop < _loop) {
    _endedLoop = _loop;
    if (!_inert && !LoopEnded(pass)) return false;
  }
  if (last) {
    _complete = true;
    if (!Fire(TweenEvent::StepComplete, pass)) return false;
    return Fire(TweenEvent::Complete, pass);
  }
  ++_loop;
  OnLoopWrap(!backwardsLoop());
  return Fire(TweenEvent::StepComplete, pass);
}

void TweenNode::SeekTo(double t) {
  if (!_started) return;  // never played: its values were never taken over
  t = std::max(0.0, t - _delay);
  const double d = _duration;
  int loop = 0;
  double local = t;
  if (d <= 0) {
    local = 0;
  } else if (!std::isinf(d)) {
    loop = static_cast<int>(std::floor(t / d));
    if (_loops >= 0) loop = std::min(loop, _loops - 1);
    local = std::min(t - d * loop, d);
  }
  _loop = loop;
  _position = t;
  ApplyChecked(backwardsLoop() ? d - local : local, backwardsLoop(), nullptr, false);
}

void TweenNode::Rewind() {
  _position = 0;
  _loop = 0;
  _endedLoop = -1;
  _complete = false;
  if (_started) ApplyChecked(0, false, nullptr, false);
}

// ---------------------------------------------------------------- control

void TweenNode::Complete() {
  if (_killed || _parent || _complete) return;
  if (!CheckLink()) return;
  Pass pass = BeginPass();
  if (!Reach(TWEEN_FOREVER, pass, true)) return;
  if (_complete && _autoKill) Kill(false);
}

// The nodes one kill marks, in order: a plain tween or a short sequence needs no heap.
struct TweenNode::KillList {
  void Add(TweenNode* n) {
    if (_count < _inline.size()) {
      _inline[_count++] = n;
      return;
    }
    if (_spill.empty()) _spill.assign(_inline.begin(), _inline.end());
    _spill.push_back(n);
    ++_count;
  }
  std::span<TweenNode* const> nodes() const {
    return _spill.empty() ? std::span<TweenNode* const>(_inline.data(), _count)
                          : std::span<TweenNode* const>(_spill);
  }

 private:
  std::array<TweenNode*, 8> _inline {};
  size_t _count = 0;
  std::vector<TweenNode*> _spill;
};

void TweenNode::Kill(bool complete) {
  if (_killed || _parent) return;
  if (!CheckLink()) return;
  if (complete) {
    Complete();
    if (_killed) return;
  }
  ++_epoch;
  KillList killed;
  MarkKilled(killed);
  // Kill handlers of the elements first, then the node's own.
  for (TweenNode* n : killed.nodes()) {
    auto& slot = n->_handlers[static_cast<size_t>(TweenEvent::Kill)];
    if (!slot.fn || (slot.owned && !slot.owner)) continue;
    Handler h = slot.fn;
    try {
      h();
    } catch (...) {
      ReportCallbackException("tween kill handler");
    }
  }
}

void TweenNode::KillSilently() {
  if (_killed) return;
  ++_epoch;
  KillList killed;
  MarkKilled(killed);
}

void TweenNode::MarkKilled(KillList& killed) {
  // Marking touches no element list: the elements are walked in place.
  for (size_t i = 0, n = NestedCount(); i < n; ++i) Nested(i)->MarkKilled(killed);
  _killed = true;
  ReleaseSlot();
  killed.Add(this);
}

void TweenNode::Restart() {
  if (_killed || _parent) return;
  if (!CheckLink()) return;
  ++_epoch;
  Rewind();
  _clock = 0;
  _paused = false;
}

}  // namespace wf
