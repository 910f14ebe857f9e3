/*
 * Connects a stage enemy's hub, its event trigger and its action. Awake hooks Initialize to the
 * hub; Initialize finds the enemy, listens for its break and for the stage event, and wires the
 * state object that holds the current state. The event leads to ActiveAction, and only in that
 * state do Update and FixedUpdate pass their steps to the action. State changes go through
 * ChangeState, so the state object gets the action and shield along with the new state.
 */
#include "enemies/HumanActiveActionHandler.h"

#include "bodies/Human.h"
#include "bodies/HumanHub.h"
#include "bodies/Shield.h"
#include "enemies/EnemyActionState.h"
#include "enemies/HumanActiveAction.h"
#include "foundation/GameDataManager.h"
#include "platform/log/Log.h"

namespace wf {

WF_REGISTER_COMPONENT(HumanActiveActionHandler)

void HumanActiveActionHandler::Describe(ComponentFields<HumanActiveActionHandler>& f) {
  f.Field("_humanHub", &HumanActiveActionHandler::_humanHub)
      .Field("_iEventTrigger", &HumanActiveActionHandler::_iEventTrigger)
      .Field("_activeActionControllrer", &HumanActiveActionHandler::_activeActionControllrer);
}

void HumanActiveActionHandler::Awake() {
  EnemyActionState::HookHub(*this, "HumanActiveActionHandler", _humanHub.Get(), [this] { Initialize(); });
}

void HumanActiveActionHandler::Initialize() {
  Human* human = EnemyActionState::HubHuman(*this, "HumanActiveActionHandler", _humanHub.Get());
  _human = Ref<Human>(human);
  // Without an enemy nothing below is wired, so the event trigger cannot wake anything.
  if (!human) return;
  // Stage shields are strapped on during the enemy's own initialisation, which comes later.
  _shield = Ref<Shield>(human->GetHaveShield());
  // Only records the death for IsDead; Stepping relies on CanAct, not on this flag.
  human->AddOnBreakCallback(this, [this] { _isDead = true; });
  if (IEventTrigger* trigger = _iEventTrigger.Value()) {
    // The event does not switch the state itself. It queues the switch on the enemy's
    // action-change callback, so the enemy decides when the action begins.
    trigger->AddOnEventTrigger(this, [this] {
      if (Human* h = _human.Get())
        h->AddActionChangeWaitCallBack(this, [this] { ChangeState(EndlessBattleHumanState::ActiveAction); });
    });
  }
  _states.Wire(
      this, *human, _activeActionControllrer.Get(), _shield.Get(), [this] { EnterGuard(); },
      [this](EndlessBattleHumanState state) { ChangeState(state); });
}

void HumanActiveActionHandler::ChangeState(EndlessBattleHumanState state) {
  // Both references are resolved anew at each change instead of reusing the pointers given to
  // Wire.
  _states.Change(state, _activeActionControllrer.Get(), _shield.Get());
}

void HumanActiveActionHandler::EnterGuard() { _states.EnterGuard(_activeActionControllrer.Get()); }

Human* HumanActiveActionHandler::GetHuman() const { return _human.Get(); }
HumanActiveAction* HumanActiveActionHandler::GetAction() const { return _activeActionControllrer.Get(); }

bool HumanActiveActionHandler::CanAct() const { return EnemyActionState::CanAct(_human.Get()); }

bool HumanActiveActionHandler::Stepping() const {
  // The result screen halts the steps without leaving ActiveAction, so no state change is made for
  // it. The action is part of the test because Update and FixedUpdate dereference it without a
  // check of their own.
  return GameDataManager::GetGameState() != GameState::result &&
         _states.State() == EndlessBattleHumanState::ActiveAction && CanAct() && _activeActionControllrer;
}

void HumanActiveActionHandler::Update() {
  if (Stepping()) _activeActionControllrer->UpdateActiveActionUnique();
}

void HumanActiveActionHandler::FixedUpdate() {
  if (Stepping()) _activeActionControllrer->FixedUpdateActiveActionUnique();
}

std::vector<std::string> HumanActiveActionHandler::ConfigurationFaults() const {
  std::vector<std::string> faults;
  // Only the hub is reported. An unset trigger is skipped in Initialize, and an unset action keeps
  // Stepping false.
  if (!_humanHub) faults.emplace_back("_humanHub: not set; the enemy never acts");
  return faults;
}

}  // namespace wf
