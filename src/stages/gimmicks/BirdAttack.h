// BirdAttack: the bird that the bird gimmick and the bird stage's rule each hold: its trigger, its
// attack animation and volume, the body that turns and the head it turns to. Waking latches (the
// animation bool "isAttacking" and the attack volume on); once awake, every physics step turns
// the body a little toward its target, about the world up axis only. The holders decide what
// wakes it and whom it turns to.
#pragma once
#include "platform/scene/Ref.h"
#include "platform/scene/Reflection.h"

namespace wf {

class Animator;
class ChildTrigger;
class GameObject;
class Transform;

class BirdAttack {
 public:
  // The share of the remaining turn taken each physics step.
  static constexpr float TURN_RATE = 0.1f;

  // The bird's configuration, as fields of the component that holds it as `part` (where this is
  // used, the animator and the trigger must be complete types).
  template <class T>
  static void DescribeFields(ComponentFields<T>& f, BirdAttack T::*part) {
    f.RequiredField("_childTrigger", part, &BirdAttack::_childTrigger)
        .Field("_animator", part, &BirdAttack::_animator)
        .Field("_attackRect", part, &BirdAttack::_attackRect)
        .RequiredField("_bird", part, &BirdAttack::_bird);
  }

  ChildTrigger* childTrigger() const;
  Transform* bird() const;
  bool IsAttack() const { return _isAttack; }
  Transform* Target() const;
  void SetTarget(Transform* target);

  // Asleep: the attack volume off.
  void Sleep();
  // False (nothing done) when it is already attacking.
  bool Wake();
  // One physics step: while attacking, turn toward the target.
  void Step();

 private:
  Ref<ChildTrigger> _childTrigger;
  Ref<Animator> _animator;
  Ref<GameObject> _attackRect;
  Ref<Transform> _bird;
  bool _isAttack = false;
  Ref<Transform> _target;
};

}  // namespace wf
