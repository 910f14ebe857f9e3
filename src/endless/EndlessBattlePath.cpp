/*
 * Tracks one point of an endless segment through two one-way states, passed and cleared. The
 * trigger handler sets passed and raises the pass list; from then on Update counts down the battle
 * limit. IsPathClear is polled and looks at the referenced objects and enemies, or at the run-out
 * timer, until it latches to true.
 */
#include "endless/EndlessBattlePath.h"

#include <algorithm>

#include "bodies/CatchableObj.h"
#include "bodies/ChildTrigger.h"
#include "bodies/Human.h"
#include "bodies/HumanHub.h"
#include "platform/scene/World.h"

namespace wf {

void EndlessBattlePath::Describe(ComponentFields<EndlessBattlePath>& f) {
  f.Field("_childTrigger", &EndlessBattlePath::_childTrigger);
  f.Field("_lookPos", &EndlessBattlePath::_lookPos);
  f.Field("_enterPlayerState", &EndlessBattlePath::_enterPlayerState);
  f.Field("_enterLook", &EndlessBattlePath::_enterLook);
  f.Field("_clearLook", &EndlessBattlePath::_clearLook);
  f.Field("_refHumanList", &EndlessBattlePath::_refHumanList);
  f.Field("_refCatchableObjList", &EndlessBattlePath::_refCatchableObjList);
  f.Field("_isClearDash", &EndlessBattlePath::_isClearDash);
  f.Field("_battleEndLimitTimer", &EndlessBattlePath::_battleEndLimitTimer);
}
WF_REGISTER_COMPONENT(EndlessBattlePath)

ChildTrigger* EndlessBattlePath::GetChildTrigger() const { return _childTrigger.Get(); }

// Passing depends on this registration: with no handler added, the point never becomes passed and
// the pass list is not raised. _isPath is shared, so of several handlers only the first to run
// gets the entry.
void EndlessBattlePath::AddCallbackOnTriggerEnter(Object* owner, std::function<void(Collider&)> handler) {
  ChildTrigger* trigger = _childTrigger.Get();
  if (!trigger) return;  // reported by the segment's check
  Ref<Object> who(owner);
  trigger->AddCallbackOnTriggerEnter(this, [this, who, handler = std::move(handler)](Collider& other) {
    if (_isPath) return;
    // A vanished owner loses its handler, but the point still counts as passed.
    if (who) handler(other);
    _isPath = true;
    if (_onPass) _onPass->Raise();
  });
}

// The list is raised once, at the pass, so handlers have to be added before it.
void EndlessBattlePath::AddOnPassCallback(Object* owner, std::function<void()> handler) {
  if (!_onPass) _onPass = std::make_unique<CallbackList<>>();
  _onPass->Add(owner, std::move(handler));
}

void EndlessBattlePath::Update() {
  // The limit counts from the pass, not from the start of the segment, and stops at 0.
  if (_isPath) _battleEndLimitTimer = std::max(0.0f, _battleEndLimitTimer - world().time().deltaTime);
}

// Empty lists make the point clear at the first call, passed or not.
bool EndlessBattlePath::IsPathClear() {
  if (_isClear) return true;
  // Only battleStop points give up waiting; with the default limit of 5 they clear five seconds
  // after the pass even if enemies remain.
  const bool timedOut = _enterPlayerState == wf::EnterPlayerState::battleStop && _battleEndLimitTimer <= 0;
  if (!timedOut) {
    for (const Ref<CatchableObj>& obj : _refCatchableObjList)
      if (CatchableObj* c = obj.Get(); c && !c->IsBroken()) return false;
    for (const Ref<HumanHub>& hub : _refHumanList) {
      HumanHub* h = hub.Get();
      Human* human = h ? h->GetActiveHuman() : nullptr;
      // An enemy holds the point only while active, unbroken and visible; a missing hub or one
      // without an active human does not.
      if (human && !human->IsBroken() && human->IsVisible()) return false;
    }
  }
  _isClear = true;
  return true;
}

// A look target is reported as missing only if entering or clearing the point is set to look at
// it.
std::vector<std::string> EndlessBattlePath::CheckReferences() const {
  std::vector<std::string> problems;
  const std::string where = gameObject().name();
  if (!_childTrigger) problems.push_back(where + ": _childTrigger is not set (the point can never be passed)");
  if (_enterLook == wf::EnterLook::look && !_lookPos)
    problems.push_back(where + ": _enterLook is look but _lookPos is not set");
  if (_clearLook == wf::ClearLook::look && !_lookPos)
    problems.push_back(where + ": _clearLook is look but _lookPos is not set");
  return problems;
}

}  // namespace wf
