// HumanActiveAction: the base of an enemy's active action (walk, ride a path, shoot). Its owner
// (HumanActiveActionHandler on stages, EndlessBattleHuman in endless battle) gives it the enemy,
// starts, steps and pauses it; the action decides which transform moves. Owns only the animation
// it switches to and the enemy reference.
#pragma once
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/anim/AnimatorController.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Reflection.h"

namespace wf {

class Human;

class HumanActiveAction : public Behaviour {
  WF_COMPONENT(HumanActiveAction)
 public:
  void Iniiialize() { IniiializeUnique(); }
  void SetHuman(Human* human);
  Human* GetHuman() const;
  // Switches the enemy to the action's animation (when set and wanted), then starts the action.
  void StartActiveAction();
  void Pause() { PauseUnique(); }
  void UpdateActiveAction() { UpdateActiveActionUnique(); }
  void FixedUpdateActiveAction() { FixedUpdateActiveActionUnique(); }
  bool isChangeAnimation() const { return _isChangeAnimation; }
  void SetIsChangeAnimation(bool on) { _isChangeAnimation = on; }

  // Configuration faults a designer can fix, as "field: message" lines (empty when sound).
  virtual std::vector<std::string> ConfigurationFaults() const { return {}; }

  // Owners call the hooks directly (start goes through StartActiveAction).
  // Once, when the owner initialises with its enemy set.
  virtual void IniiializeUnique() {}
  // When the owner enters its active state, after the animation switch.
  virtual void StartActiveActionUnique() {}
  // Each frame while active and the enemy can act.
  virtual void UpdateActiveActionUnique() {}
  // Each physics step while active and the enemy can act.
  virtual void FixedUpdateActiveActionUnique() {}
  // When the owner leaves its active state.
  virtual void PauseUnique() {}

 protected:
  HumanActiveAction() = default;

  // What moves: this component's transform (on the enemy root) while animated, the waist while
  // a ragdoll; none (logged) without an enemy.
  Transform* MoveTransform() const;
  // The moving transform's forward while animated, its up axis while a ragdoll.
  glm::vec3 MoveForward() const;

  AssetRef<AnimatorController> _activeActionAnimation;
  Ref<Human> _human;
  bool _isChangeAnimation = true;
};

}  // namespace wf
