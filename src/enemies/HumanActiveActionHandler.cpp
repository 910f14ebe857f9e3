#include "enemies/HumanActiveActionHandler.h"

#include "bodies/Human.h"
#include "bodies/HumanHub.h"
#include "bodies/Shield.h"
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
  HumanHub* hub = _humanHub.Get();
  if (!hub) {
    Log::Error("HumanActiveActionHandler " + gameObject().name() + ": _humanHub is not set; the enemy never acts");
    return;
  }
  hub->AddOnInitialize(this, [this] { Initialize(); });
}

void HumanActiveActionHandler::Initialize() {
  HumanHub* hub = _humanHub.Get();
  Human* human = hub ? hub->GetActiveHuman() : nullptr;
  _human = Ref<Human>(human);
  if (!human) {
    Log::Error("HumanActiveActionHandler " + gameObject().name() + ": the hub made no enemy");
    return;
  }
  // Stage shields are strapped on during the enemy's own initialisation, which comes later.
  _shield = Ref<Shield>(human->GetHaveShield());
  human->AddOnBreakCallback(this, [this] { _isDead = true; });
  if (IEventTrigger* trigger = _iEventTrigger.Value()) {
    trigger->AddOnEventTrigger(this, [this] {
      if (Human* h = _human.Get())
        h->AddActionChangeWaitCallBack(this, [this] { ChangeState(EndlessBattleHumanState::ActiveAction); });
    });
  }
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

void HumanActiveActionHandler::ChangeState(EndlessBattleHumanState state) {
  if (state == _state) return;
  HumanActiveAction* action = _activeActionControllrer.Get();
  if (_state == EndlessBattleHumanState::ActiveAction && action) action->PauseUnique();
  _beforState = _state;
  _state = state;
  if (state == EndlessBattleHumanState::ActiveAction && action) action->StartActiveAction();
  if (state != EndlessBattleHumanState::guard)
    if (Shield* shield = _shield.Get()) shield->CanselGuardEndTween();
}

void HumanActiveActionHandler::EnterGuard() {
  if (_state == EndlessBattleHumanState::guard) return;
  if (_state == EndlessBattleHumanState::ActiveAction)
    if (HumanActiveAction* action = _activeActionControllrer.Get()) action->PauseUnique();
  _beforState = _state;
  _state = EndlessBattleHumanState::guard;
}

Human* HumanActiveActionHandler::GetHuman() const { return _human.Get(); }
HumanActiveAction* HumanActiveActionHandler::GetAction() const { return _activeActionControllrer.Get(); }

bool HumanActiveActionHandler::CanAct() const {
  Human* human = _human.Get();
  return human && human->IsGround() && !human->IsCatch() && !human->IsDead();
}

bool HumanActiveActionHandler::Stepping() const {
  return GameDataManager::GetGameState() != GameState::result && _state == EndlessBattleHumanState::ActiveAction &&
         CanAct() && _activeActionControllrer;
}

void HumanActiveActionHandler::Update() {
  if (Stepping()) _activeActionControllrer->UpdateActiveActionUnique();
}

void HumanActiveActionHandler::FixedUpdate() {
  if (Stepping()) _activeActionControllrer->FixedUpdateActiveActionUnique();
}

std::vector<std::string> HumanActiveActionHandler::ConfigurationFaults() const {
  std::vector<std::string> faults;
  if (!_humanHub) faults.emplace_back("_humanHub: not set; the enemy never acts");
  return faults;
}

}  // namespace wf
