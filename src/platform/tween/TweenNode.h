// TweenNode: one scheduled animation as the scheduler owns it (a value tween, a call, or a
// sequence of nodes): its clock, delay, loops, easing, handlers, target and link. Game code holds
// a TweenHandle; only the scheduler and the nodes themselves keep node pointers.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <limits>
#include <variant>
#include <vector>

#include "platform/scene/Color.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"
#include "platform/tween/Ease.h"

namespace wf {

class TweenScheduler;
class SequenceTween;

enum class LoopType { Restart, Yoyo };
enum class TimeMode { Game, Real };
enum class TweenEvent { Start, Update, StepComplete, Complete, Kill };

using TweenValue = std::variant<float, glm::vec2, glm::vec3, Color>;

inline constexpr double TWEEN_FOREVER = std::numeric_limits<double>::infinity();

class TweenNode {
 public:
  using Handler = std::function<void()>;

  TweenNode(TweenScheduler& scheduler, float duration);
  virtual ~TweenNode();
  TweenNode(const TweenNode&) = delete;
  TweenNode& operator=(const TweenNode&) = delete;

  uint32_t slot() const { return _slot; }
  uint32_t generation() const { return _generation; }
  TweenScheduler& scheduler() const { return _scheduler; }

  // ---- configuration
  void SetEase(Ease e) {
    _ease = e;
    _curve = nullptr;
  }
  void SetCurve(EaseCurve curve) { _curve = std::move(curve); }
  // Refused (false) once it has started or sits in a sequence: its span is fixed by then.
  bool SetLoops(int loops, LoopType type);
  bool SetDelay(float seconds);
  void SetLink(Ref<GameObject> obj) {
    _link = obj;
    _linked = true;
  }
  void SetTarget(Ref<Object> target) {
    _target = target;
    _hasTarget = true;
  }
  void SetAutoKill(bool on) { _autoKill = on; }
  void SetTimeMode(TimeMode m) { _timeMode = m; }
  void SetHandler(TweenEvent e, Ref<Object> owner, bool owned, Handler h);
  // An explicit start value; false when the value kind does not fit this tween.
  virtual bool SetFrom(const TweenValue& v, bool setNow) { return false; }

  // ---- state
  bool killed() const { return _killed; }
  bool paused() const { return _paused; }
  bool complete() const { return _complete; }
  bool started() const { return _started; }
  bool nested() const { return _parent != nullptr; }
  TimeMode timeMode() const { return _timeMode; }
  const Ref<Object>& target() const { return _target; }
  double duration() const { return _duration; }
  // Delay plus every loop; TWEEN_FOREVER when it loops forever.
  double Span() const;
  TweenNode& Root();

  // ---- control of a top-level node (ignored on nested ones)
  // One frame of its clock (the scheduler).
  void Advance(double dt);
  // Stops where it is; the kill handlers run. With complete, completes first.
  void Kill(bool complete);
  // Jumps to the end, running every handler on the way; removed unless auto-kill is off.
  void Complete();
  // Back to the start values and playing from the beginning (delay included).
  void Restart();
  void Pause() { _paused = true; }
  void Play() { _paused = false; }
  // Removed with no handler at all: its link or target died, or the scheduler shuts down.
  void KillSilently();
  // Kills it silently when its link died; true while it still lives.
  bool CheckLink();

 protected:
  // One run of handlers started by Advance or a control call. A control call made from inside a
  // handler (kill, complete, restart) starts a new pass; the interrupted one must stop at once.
  struct Pass {
    TweenNode* root;
    uint64_t epoch;
    bool Live() const { return root->_epoch == epoch && !root->_killed; }
  };

  // Captures start values: once, when it first starts playing.
  virtual void Startup() {}
  // Shows the state at time t of the current loop (t already mirrored on a yoyo's way back).
  // pass is null for a silent seek; finishing asks a sequence to finish everything. Returns
  // false when a handler ended the pass.
  virtual bool Apply(double t, bool backwards, const Pass* pass, bool finishing) = 0;
  // The current loop reached its end, once per loop (delayed calls run their action here).
  virtual bool LoopEnded(const Pass& pass) { return true; }
  // A new loop begins (forward is false for a yoyo's way back).
  virtual void OnLoopWrap(bool forward) {}
  // Back to the state before the first frame, start values kept, no handlers.
  virtual void Rewind();
  // The nodes directly inside this one (a sequence's elements), first to last.
  virtual size_t NestedCount() const { return 0; }
  virtual TweenNode* Nested(size_t i) const { return nullptr; }

  // Runs a handler unless its owner is gone or the node is inert; false when the pass ended.
  bool Fire(TweenEvent e, const Pass& pass);
  float Eased(double t) const;
  bool backwardsLoop() const { return _loopType == LoopType::Yoyo && (_loop % 2) == 1; }
  LoopType loopType() const { return _loopType; }
  void SetDuration(double d) { _duration = d; }
  Pass BeginPass();
  // Its target or link is gone: nothing may be read or written through it.
  bool TargetGone() const;

  // Used by sequences on their elements.
  friend class SequenceTween;
  // Plays to time t of its own span (delay included); starts it on the way.
  bool Reach(double t, const Pass& pass, bool finishing);
  // Silent seek to time t of its span.
  void SeekTo(double t);
  void SetParent(TweenNode* p) { _parent = p; }

 private:
  bool MoveTo(double target, const Pass& pass, bool finishing);
  bool ApplyChecked(double t, bool backwards, const Pass* pass, bool finishing);
  bool EndLoop(const Pass& pass, bool last);
  struct KillList;
  void MarkKilled(KillList& killed);
  void ReleaseSlot();

  struct HandlerSlot {
    Handler fn;
    Ref<Object> owner;
    bool owned = false;
  };

  TweenScheduler& _scheduler;
  uint32_t _slot = 0;
  uint32_t _generation = 0;
  TweenNode* _parent = nullptr;

  double _duration;
  double _delay = 0;
  int _loops = 1;  // -1: forever
  LoopType _loopType = LoopType::Restart;
  Ease _ease = DEFAULT_EASE;
  EaseCurve _curve;
  TimeMode _timeMode = TimeMode::Game;
  bool _autoKill = true;

  Ref<GameObject> _link;
  bool _linked = false;
  Ref<Object> _target;
  bool _hasTarget = false;
  bool _inert = false;  // inside a sequence with its target gone: time goes on, nothing runs

  std::array<HandlerSlot, 5> _handlers;

  double _clock = 0;     // top-level: seconds played, delay included
  double _position = 0;  // seconds since the first loop began
  int _loop = 0;
  int _endedLoop = -1;
  bool _started = false;
  bool _complete = false;
  bool _paused = false;
  bool _killed = false;
  uint64_t _epoch = 0;
};

}  // namespace wf
