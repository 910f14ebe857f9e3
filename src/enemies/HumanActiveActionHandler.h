// HumanActiveActionHandler: wakes a stage enemy when a stage event fires and steps its action.
// Sits beside the enemy's hub; keeps the idle / active / guard / flinch state of the enemy and
// pauses the action whenever the active state is left. Owns nothing but references.
#pragma once
#include <string>
#include <vector>

#include "enemies/EndlessBattleHumanState.h"
#include "enemies/EnemyActionState.h"
#include "foundation/IEventTrigger.h"
#include "foundation/InterfaceReference.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Reflection.h"

namespace wf {

class Human;
class HumanHub;
class HumanActiveAction;
class Shield;

class HumanActiveActionHandler : public Behaviour {
  WF_COMPONENT(HumanActiveActionHandler)
 public:
  void Initialize();
  void ChangeState(EndlessBattleHumanState state);
  EndlessBattleHumanState State() const { return _states.State(); }
  EndlessBattleHumanState BeforState() const { return _states.Before(); }
  bool IsDead() const { return _isDead; }
  Human* GetHuman() const;
  HumanActiveAction* GetAction() const;
  // Grounded, not held and not broken.
  bool CanAct() const;

  // Configuration faults a designer can fix, as "field: message" lines (empty when sound).
  std::vector<std::string> ConfigurationFaults() const;

 protected:
  void Awake() override;
  void Update() override;
  void FixedUpdate() override;

 private:
  void EnterGuard();
  bool Stepping() const;

  Ref<HumanHub> _humanHub;
  InterfaceReference<IEventTrigger> _iEventTrigger;
  Ref<HumanActiveAction> _activeActionControllrer;
  Ref<Shield> _shield;
  Ref<Human> _human;
  bool _isDead = false;
  EnemyActionState _states;
};

}  // namespace wf
