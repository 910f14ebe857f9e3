// Tucan: a bird that wakes when an enemy's body part enters its trigger, switches its attack
// volume on and keeps turning toward the head of the enemy that entered last.
#pragma once
#include "platform/scene/Behaviour.h"
#include "platform/scene/Reflection.h"
#include "stages/gimmicks/GimmickState.h"

namespace wf {

class ChildTrigger;
class Animator;

class Tucan : public Behaviour, public GimmickState {
  WF_COMPONENT(Tucan)
 public:
  static constexpr float TURN_RATE = 0.1f;

  const char* GimmickKind() const override { return "Tucan"; }
  std::string GimmickStateName() const override { return _isAttack ? "attacking" : "idle"; }
  Transform* GimmickTransform() override;
  bool IsAttack() const { return _isAttack; }
  Transform* Target() const { return _target.Get(); }

  void TryStartAttack(GameObject& other);

 protected:
  void Start() override;
  void FixedUpdate() override;

 private:
  Ref<ChildTrigger> _childTrigger;
  Ref<Animator> _animator;
  Ref<GameObject> _attackRect;
  Ref<Transform> _bird;
  bool _isAttack = false;
  Ref<Transform> _target;
};

}  // namespace wf
