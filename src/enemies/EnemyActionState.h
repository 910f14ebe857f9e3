// EnemyActionState: the idle / active / guard / flinch / attack state an enemy's brain keeps and
// what its action and shield do on each change; shared by the stage and the endless brains, which
// add their own starts (a stage event, a passed path) and the endless attack.
#pragma once
#include <functional>
#include <string>

#include "enemies/EndlessBattleHumanState.h"

namespace wf {

class Component;
class Human;
class HumanActiveAction;
class HumanHub;
class Object;
class Shield;

class EnemyActionState {
 public:
  EndlessBattleHumanState State() const { return _state; }
  EndlessBattleHumanState Before() const { return _before; }

  // Moves to `state` (false when already there): the action pauses when the active state is left
  // and starts when it is entered; outside the guard the shield drops its guard-end tween.
  bool Change(EndlessBattleHumanState state, HumanActiveAction* action, Shield* shield);
  // Into the guard (false when already guarding), pausing an active action.
  bool EnterGuard(HumanActiveAction* action);
  // The action given its human; the shield's catch and guard end and the human's flinch and its
  // end sent to the brain as a guard and as state changes.
  void Wire(Object* owner, Human& human, HumanActiveAction* action, Shield* shield, std::function<void()> guard,
            std::function<void(EndlessBattleHumanState)> change) const;

  // Grounded, not held and not broken.
  static bool CanAct(const Human* human);
  // Runs `initialize` when the hub has made its enemy (false, logged, with no hub).
  static bool HookHub(Component& brain, const std::string& kind, HumanHub* hub, std::function<void()> initialize);
  // The enemy the hub made (logged when none).
  static Human* HubHuman(Component& brain, const std::string& kind, HumanHub* hub);

 private:
  EndlessBattleHumanState _state = EndlessBattleHumanState::idle;
  EndlessBattleHumanState _before = EndlessBattleHumanState::idle;
};

}  // namespace wf
