// Tucan: a bird that wakes when an enemy's body part enters its trigger, switches its attack
// volume on and keeps turning toward the head of the enemy that entered last.
#pragma once
#include "platform/scene/Behaviour.h"
#include "platform/scene/Reflection.h"
#include "stages/gimmicks/BirdAttack.h"
#include "stages/gimmicks/GimmickState.h"

namespace wf {

class Tucan : public Behaviour, public GimmickState {
  WF_COMPONENT(Tucan)
 public:
  static constexpr float TURN_RATE = BirdAttack::TURN_RATE;

  const char* GimmickKind() const override { return "Tucan"; }
  std::string GimmickStateName() const override { return IsAttack() ? "attacking" : "idle"; }
  Transform* GimmickTransform() override;
  bool IsAttack() const { return _birdAttack.IsAttack(); }
  Transform* Target() const { return _birdAttack.Target(); }

  void TryStartAttack(GameObject& other);

 protected:
  void Start() override;
  void FixedUpdate() override;

 private:
  BirdAttack _birdAttack;
};

}  // namespace wf
