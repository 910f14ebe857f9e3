/*
 * Runs the stored action at the end of a loop and catches whatever it throws, so that an exception
 * is reported here instead of reaching the caller.
 */
#include "platform/tween/CallbackTween.h"

#include "platform/scene/CallbackList.h"

namespace wf {

CallbackTween::CallbackTween(TweenScheduler& scheduler, float delay, std::function<void()> action,
                             Ref<Object> owner, bool owned)
    : TweenNode(scheduler, delay), _action(std::move(action)), _owner(owner), _owned(owned) {}

bool CallbackTween::LoopEnded(const Pass& pass) {
  // _owned tells a call made without an owner, which runs regardless, from one whose owner has
  // gone; _owner is null in both.
  if (!_action || (_owned && !_owner)) return true;
  auto action = _action;  // a copy: the action may kill this call
  try {
    action();
  } catch (...) {
    ReportCallbackException("delayed call");
  }
  return pass.Live();
}

}  // namespace wf
