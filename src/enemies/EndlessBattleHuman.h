// EndlessBattleHuman: an endless-battle enemy's brain. Starts its action when the player passes
// its trigger path, attacks at close range (queued when something enters the attack volume,
// withdrawn when it leaves the look volume, the hit _attackTime after the start) and reports
// attack start, hit, cancel and its kill to the in-game controller through the hub's event
// interface. Keeps the same state machine as the stage handler. Owns the attack timer.
#pragma once
#include <string>
#include <vector>

#include "enemies/EndlessBattleHumanState.h"
#include "enemies/EnemyActionState.h"
#include "foundation/IPassTrigger.h"
#include "foundation/InterfaceReference.h"
#include "platform/anim/AnimatorController.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/CallbackList.h"
#include "platform/scene/Reflection.h"

namespace wf {

class Human;
class HumanHub;
class HumanActiveAction;
class Shield;
class ChildTrigger;

class EndlessBattleHuman : public Behaviour {
  WF_COMPONENT(EndlessBattleHuman)
 public:
  static constexpr float HIT_SENT = 1000000.0f;

  void Initialize();
  void ChangeState(EndlessBattleHumanState state);
  // Run from the enemy's action-change wait list.
  void HumanAttack();
  EndlessBattleHumanState State() const { return _states.State(); }
  EndlessBattleHumanState BeforState() const { return _states.Before(); }
  bool IsAttack() const { return _isAttack; }
  bool IsAttackWait() const { return _AttackWait; }
  float AttackCounter() const { return _attackCounter; }
  bool IsDead() const { return _isDead; }
  Human* GetHuman() const;
  HumanActiveAction* GetAction() const;
  bool CanAct() const;

  // Configuration faults a designer can fix, as "field: message" lines (empty when sound).
  std::vector<std::string> ConfigurationFaults() const;

 protected:
  void Awake() override;
  void Update() override;
  void FixedUpdate() override;

 private:
  void EnterGuard();
  void QueueAttack();
  void WithdrawAttack();

  Ref<HumanHub> _humanHub;
  Ref<ChildTrigger> _attackTrigger;
  Ref<ChildTrigger> _lookTrigger;
  float _attackTime = 0.3f;
  AssetRef<AnimatorController> _attackAnimation;
  InterfaceReference<IPassTrigger> _triggerPath;
  Ref<HumanActiveAction> _activeActionControllrer;
  Ref<Shield> _shield;
  Ref<Human> _human;
  bool _isAttack = false;
  bool _isDead = false;
  bool _AttackWait = false;
  CallbackList<>::Id _attackWaitId{};
  float _attackCounter = 0;
  EnemyActionState _states;
};

}  // namespace wf
