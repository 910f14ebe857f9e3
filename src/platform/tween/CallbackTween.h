// CallbackTween: an action run when its time is up: a delayed call (top level, real time, may
// repeat with loops: the action runs at the end of every loop) or a callback placed inside a
// sequence (zero length). With an owner the action is skipped once the owner is gone.
#pragma once
#include <functional>

#include "platform/tween/TweenNode.h"

namespace wf {

class CallbackTween final : public TweenNode {
 public:
  CallbackTween(TweenScheduler& scheduler, float delay, std::function<void()> action, Ref<Object> owner,
                bool owned);

 protected:
  bool Apply(double t, bool backwards, const Pass* pass, bool finishing) override { return true; }
  bool LoopEnded(const Pass& pass) override;

 private:
  std::function<void()> _action;
  Ref<Object> _owner;
  bool _owned;
};

}  // namespace wf
