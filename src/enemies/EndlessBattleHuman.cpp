#include "enemies/EndlessBattleHuman.h"

#include "bodies/ChildTrigger.h"
#include "bodies/Human.h"
#include "bodies/HumanHub.h"
#include "bodies/Shield.h"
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
  HumanHub* hub = _humanHub.Get();
  if (!hub) {
    Log::Error("EndlessBattleHuman " + gameObject().name() + ": _humanHub is not set; the enemy never acts");
    return;
  }
  hub->AddOnInitialize(this, [this] { Initialize(); });
}

void EndlessBattleHuman::Initialize() {
  HumanHub* hub = _humanHub.Get();
  Human* human = hub ? hub->GetActiveHuman() : nullptr;
  _human = Ref<Human>(human);
  if (!human) {
    Log::Error("EndlessBattleHuman " + gameObject().name() + ": the hub made no enemy");
    return;
  }
  human->AddOnBreakCallback(this, [this] {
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
  if (HumanActiveAction* action = _activeActionControllrer.Get()) {
    action->SetHuman(human);
    action->IniiializeUnique();
  }
  if (Shield* shield = _shield.Get()) {
    shield->AddOnCatch(this, [this] { EnterGuard(); });
    shield->AddOnCompleteGuardEnd(this, [this] { ChangeState(_beforState); });
  }
  human->AddCallbackOnFlinch(this, [this] { ChangeState(EndlessBattleHumanState::flinch); });
  human->AddCallbackOnFlinchEnd(this, [this] { ChangeState(_beforState); });
}

void EndlessBattleHuman::QueueAttack() {
  Human* human = _human.Get();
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
  if (!human || !CanAct() || GameDataManager::GetGameState() != GameState::main) return;
  if (InGameMainEventManager* events = GameDataManager::InGameMainEvent()) events->OnEnemyAttackStart(*human);
  human->SetAnimatorController(_attackAnimation);
  human->EnableAnimation();
  human->SetIsCanGuard(false);
  ChangeState(EndlessBattleHumanState::attack);
}

void EndlessBattleHuman::ChangeState(EndlessBattleHumanState state) {
  if (state == _state) return;
  HumanActiveAction* action = _activeActionControllrer.Get();
  if (_state == EndlessBattleHumanState::ActiveAction && action) action->PauseUnique();
  _beforState = _state;
  _state = state;
  if (state == EndlessBattleHumanState::attack) {
    _isAttack = true;
    _attackCounter = _attackTime;
  } else {
    _isAttack = false;
  }
  if (state == EndlessBattleHumanState::ActiveAction && action) action->StartActiveAction();
  if (state != EndlessBattleHumanState::guard)
    if (Shield* shield = _shield.Get()) shield->CanselGuardEndTween();
}

void EndlessBattleHuman::EnterGuard() {
  if (_state == EndlessBattleHumanState::guard) return;
  if (_state == EndlessBattleHumanState::ActiveAction)
    if (HumanActiveAction* action = _activeActionControllrer.Get()) action->PauseUnique();
  _beforState = _state;
  _state = EndlessBattleHumanState::guard;
  _isAttack = false;
}

Human* EndlessBattleHuman::GetHuman() const { return _human.Get(); }
HumanActiveAction* EndlessBattleHuman::GetAction() const { return _activeActionControllrer.Get(); }

bool EndlessBattleHuman::CanAct() const {
  Human* human = _human.Get();
  return human && human->IsGround() && !human->IsCatch() && !human->IsDead();
}

void EndlessBattleHuman::Update() {
  const bool result = GameDataManager::GetGameState() == GameState::result;
  if (_isAttack && !result) {
    if (!CanAct()) {
      if (InGameMainEventManager* events = GameDataManager::InGameMainEvent()) events->OnEnemyAttackCansel();
      _isAttack = false;
    } else {
      _attackCounter -= world().time().deltaTime;
      if (_attackCounter <= 0) {
        _attackCounter = HIT_SENT;
        if (InGameMainEventManager* events = GameDataManager::InGameMainEvent()) events->OnEnemyAttackHit();
      }
    }
  }
  if (_AttackWait && !CanAct()) WithdrawAttack();
  if (!result && _state == EndlessBattleHumanState::ActiveAction && CanAct())
    if (HumanActiveAction* action = _activeActionControllrer.Get()) action->UpdateActiveActionUnique();
}

void EndlessBattleHuman::FixedUpdate() {
  if (GameDataManager::GetGameState() != GameState::result && _state == EndlessBattleHumanState::ActiveAction &&
      CanAct())
    if (HumanActiveAction* action = _activeActionControllrer.Get()) action->FixedUpdateActiveActionUnique();
}

std::vector<std::string> EndlessBattleHuman::ConfigurationFaults() const {
  std::vector<std::string> faults;
  if (!_humanHub) faults.emplace_back("_humanHub: not set; the enemy never acts");
  return faults;
}

}  // namespace wf
