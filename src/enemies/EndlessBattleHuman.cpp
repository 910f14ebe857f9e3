/*
 * Connects an enemy's body, triggers, shield and action to one state machine and runs the timing
 * of its close attack. Awake waits for the hub, Initialize subscribes to the sources of change,
 * and Update and FixedUpdate then drive the attack timer and the active action. Attacks and path
 * starts pass through the human's action-change wait list, so they happen when that list runs, not
 * when the trigger fires. _isAttack must follow the state, which is why changes go through
 * ChangeState or EnterGuard here and not straight to _states.
 */
#include "enemies/EndlessBattleHuman.h"

#include "bodies/ChildTrigger.h"
#include "bodies/Human.h"
#include "bodies/HumanHub.h"
#include "bodies/Shield.h"
#include "enemies/EnemyActionState.h"
#include "enemies/HumanActiveAction.h"
#include "foundation/GameDataManager.h"
#include "foundation/InGameMainEventManager.h"
#include "platform/log/Log.h"
#include "platform/scene/World.h"

namespace wf {

WF_REGISTER_COMPONENT(EndlessBattleHuman)

void EndlessBattleHuman::Describe(ComponentFields<EndlessBattleHuman>& f) {
  f.Field("_humanHub", &EndlessBattleHuman::_humanHub)
      .Field("_attackTrigger", &EndlessBattleHuman::_attackTrigger)
      .Field("_lookTrigger", &EndlessBattleHuman::_lookTrigger)
      .Field("_attackTime", &EndlessBattleHuman::_attackTime)
      .Field("_attackAnimation", &EndlessBattleHuman::_attackAnimation)
      .Field("_triggerPath", &EndlessBattleHuman::_triggerPath)
      .Field("_activeActionControllrer", &EndlessBattleHuman::_activeActionControllrer)
      .Field("_shield", &EndlessBattleHuman::_shield);
}

void EndlessBattleHuman::Awake() {
  // The human is fetched in the callback, since the hub may not have made it yet at this point.
  EnemyActionState::HookHub(*this, "EndlessBattleHuman", _humanHub.Get(), [this] { Initialize(); });
}

void EndlessBattleHuman::Initialize() {
  Human* human = EnemyActionState::HubHuman(*this, "EndlessBattleHuman", _humanHub.Get());
  _human = Ref<Human>(human);
  // With no human nothing is subscribed, and the null checks elsewhere keep the brain idle.
  if (!human) return;
  human->AddOnBreakCallback(this, [this] {
    // The flag lets the kill be reported once even if the break callback fires again.
    if (_isDead) return;
    _isDead = true;
    if (InGameMainEventManager* events = GameDataManager::InGameMainEvent())
      if (Human* h = _human.Get()) events->EndlessBattleOnEnemyBreak(*h);
  });
  if (IPassTrigger* path = _triggerPath.Value()) {
    path->AddOnPassCallback(this, [this] {
      if (Human* h = _human.Get())
        h->AddActionChangeWaitCallBack(this, [this] { ChangeState(EndlessBattleHumanState::ActiveAction); });
    });
  }
  if (ChildTrigger* attack = _attackTrigger.Get())
    attack->AddCallbackOnTriggerEnter(this, [this](Collider&) { QueueAttack(); });
  if (ChildTrigger* look = _lookTrigger.Get())
    look->AddCallbackOnTriggerExit(this, [this](Collider&) { WithdrawAttack(); });
  human->AddOnDamage(this, [](float) {});
  // Both callbacks lead back to this class's own methods, so a flinch or guard also ends a running
  // attack.
  _states.Wire(
      this, *human, _activeActionControllrer.Get(), _shield.Get(), [this] { EnterGuard(); },
      [this](EndlessBattleHumanState state) { ChangeState(state); });
}

void EndlessBattleHuman::QueueAttack() {
  Human* human = _human.Get();
  // An enemy that is airborne, held or broken queues nothing; it takes another trigger entry to
  // try again.
  if (!human || !CanAct()) return;
  _AttackWait = true;
  _attackWaitId = human->AddActionChangeWaitCallBack(this, [this] { HumanAttack(); });
}

void EndlessBattleHuman::WithdrawAttack() {
  if (!_AttackWait) return;
  if (Human* human = _human.Get()) human->RemoveActionChangeWaitCallBack(_attackWaitId);
  _AttackWait = false;
}

void EndlessBattleHuman::HumanAttack() {
  Human* human = _human.Get();
  // Checked again because the enemy or the game state may have changed while the attack was
  // waiting.
  if (!human || !CanAct() || GameDataManager::GetGameState() != GameState::main) return;
  if (InGameMainEventManager* events = GameDataManager::InGameMainEvent()) events->OnEnemyAttackStart(*human);
  human->SetAnimatorController(_attackAnimation);
  human->EnableAnimation();
  human->SetIsCanGuard(false);
  ChangeState(EndlessBattleHumanState::attack);
}

void EndlessBattleHuman::ChangeState(EndlessBattleHumanState state) {
  // Asking for the current state does nothing, so a repeated attack request does not restart the
  // hit timer.
  if (state == _states.State()) return;
  if (state == EndlessBattleHumanState::attack) {
    _isAttack = true;
    // Armed before the state machine moves, so the countdown starts from the full _attackTime.
    _attackCounter = _attackTime;
  } else {
    _isAttack = false;
  }
  _states.Change(state, _activeActionControllrer.Get(), _shield.Get());
}

void EndlessBattleHuman::EnterGuard() {
  // The attack flag is cleared only when the guard was really entered; a second call while
  // guarding changes nothing.
  if (_states.EnterGuard(_activeActionControllrer.Get())) _isAttack = false;
}

Human* EndlessBattleHuman::GetHuman() const { return _human.Get(); }
HumanActiveAction* EndlessBattleHuman::GetAction() const { return _activeActionControllrer.Get(); }

bool EndlessBattleHuman::CanAct() const { return EnemyActionState::CanAct(_human.Get()); }

void EndlessBattleHuman::Update() {
  // Once the result state is reached, the hit timer and the active action stand still.
  const bool result = GameDataManager::GetGameState() == GameState::result;
  if (_isAttack && !result) {
    // Losing the ability to act mid-attack sends a cancel and stops the countdown.
    if (!CanAct()) {
      if (InGameMainEventManager* events = GameDataManager::InGameMainEvent()) events->OnEnemyAttackCansel();
      _isAttack = false;
    } else {
      _attackCounter -= world().time().deltaTime;
      if (_attackCounter <= 0) {
        // Parks the counter so high that one attack does not hit again on the next frame. With
        // _attackTime 0.3 and frames of 0.125 s it runs 0.175, 0.05, -0.075, so the hit goes out
        // on the third frame.
        _attackCounter = HIT_SENT;
        if (InGameMainEventManager* events = GameDataManager::InGameMainEvent()) events->OnEnemyAttackHit();
      }
    }
  }
  // A queued attack is dropped as soon as the enemy cannot act, so it does not fire late after a
  // recovery.
  if (_AttackWait && !CanAct()) WithdrawAttack();
  if (!result && _states.State() == EndlessBattleHumanState::ActiveAction && CanAct())
    if (HumanActiveAction* action = _activeActionControllrer.Get()) action->UpdateActiveActionUnique();
}

void EndlessBattleHuman::FixedUpdate() {
  // The same conditions as in Update, so the action's frame and physics halves run and stop
  // together.
  if (GameDataManager::GetGameState() != GameState::result &&
      _states.State() == EndlessBattleHumanState::ActiveAction && CanAct())
    if (HumanActiveAction* action = _activeActionControllrer.Get()) action->FixedUpdateActiveActionUnique();
}

std::vector<std::string> EndlessBattleHuman::ConfigurationFaults() const {
  std::vector<std::string> faults;
  // The hub alone is reported; the other references are null-checked where they are used.
  if (!_humanHub) faults.emplace_back("_humanHub: not set; the enemy never acts");
  return faults;
}

}  // namespace wf
