/*
 * Holds the current state and the one before it, pausing or starting the action as the active
 * state is left or entered. Wire connects body and shield events to the owning brain, which passes
 * the resulting changes back into Change or EnterGuard. HookHub and HubHuman are the two steps of
 * getting the human: subscribe first, fetch in the callback.
 */
#include "enemies/EnemyActionState.h"

#include "bodies/Human.h"
#include "bodies/HumanHub.h"
#include "bodies/Shield.h"
#include "enemies/HumanActiveAction.h"
#include "platform/log/Log.h"

namespace wf {

bool EnemyActionState::Change(EndlessBattleHumanState state, HumanActiveAction* action, Shield* shield) {
  if (state == _state) return false;
  if (_state == EndlessBattleHumanState::ActiveAction && action) action->PauseUnique();
  // One step of history is kept. ActiveAction to flinch stores ActiveAction, so the end of the
  // flinch returns there and starts the action again.
  _before = _state;
  _state = state;
  // Runs after _state is stored, so code reached from the action already sees the active state.
  if (state == EndlessBattleHumanState::ActiveAction && action) action->StartActiveAction();
  if (state != EndlessBattleHumanState::guard && shield) shield->CanselGuardEndTween();
  return true;
}

bool EnemyActionState::EnterGuard(HumanActiveAction* action) {
  if (_state == EndlessBattleHumanState::guard) return false;
  if (_state == EndlessBattleHumanState::ActiveAction && action) action->PauseUnique();
  _before = _state;
  _state = EndlessBattleHumanState::guard;
  return true;
}

void EnemyActionState::Wire(Object* owner, Human& human, HumanActiveAction* action, Shield* shield,
                            std::function<void()> guard,
                            std::function<void(EndlessBattleHumanState)> change) const {
  if (action) {
    // The action gets its human before it is initialised, so its set-up can use it.
    action->SetHuman(&human);
    action->IniiializeUnique();
  }
  if (shield) {
    shield->AddOnCatch(owner, guard);
    // _before is read when the event fires, not now. The lambda holds this object's address, so
    // the object must stay in place while the callbacks can run.
    shield->AddOnCompleteGuardEnd(owner, [this, change] { change(_before); });
  }
  human.AddCallbackOnFlinch(owner, [change] { change(EndlessBattleHumanState::flinch); });
  human.AddCallbackOnFlinchEnd(owner, [this, change] { change(_before); });
}

bool EnemyActionState::CanAct(const Human* human) {
  // A null human counts as unable to act, so callers can pass an unchecked pointer.
  return human && human->IsGround() && !human->IsCatch() && !human->IsDead();
}

bool EnemyActionState::HookHub(Component& brain, const std::string& kind, HumanHub* hub,
                               std::function<void()> initialize) {
  if (!hub) {
    Log::Error(kind + " " + brain.gameObject().name() + ": _humanHub is not set; the enemy never acts");
    return false;
  }
  hub->AddOnInitialize(&brain, std::move(initialize));
  return true;
}

Human* EnemyActionState::HubHuman(Component& brain, const std::string& kind, HumanHub* hub) {
  // A missing hub and a hub without a human both end in null and the same log line.
  Human* human = hub ? hub->GetActiveHuman() : nullptr;
  if (!human) Log::Error(kind + " " + brain.gameObject().name() + ": the hub made no enemy");
  return human;
}

}  // namespace wf
