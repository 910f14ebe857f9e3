/*
 * Latches a bird's attack on and then turns its body toward a target, one step at a time. Nothing
 * here resets the latch, and Step does nothing until Wake has run and a target is set.
 */
#include "stages/gimmicks/BirdAttack.h"

#include <glm/gtx/norm.hpp>

#include "bodies/ChildTrigger.h"
#include "platform/anim/Animator.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace wf {

ChildTrigger* BirdAttack::childTrigger() const { return _childTrigger.Get(); }
Transform* BirdAttack::bird() const { return _bird.Get(); }
Transform* BirdAttack::Target() const { return _target.Get(); }
void BirdAttack::SetTarget(Transform* target) { _target = Ref<Transform>(target); }

void BirdAttack::Sleep() {
  if (GameObject* rect = _attackRect.Get()) rect->SetActive(false);
}

bool BirdAttack::Wake() {
  if (_isAttack) return false;
  _isAttack = true;
  if (Animator* a = _animator.Get()) a->SetBool("isAttacking", true);
  if (GameObject* rect = _attackRect.Get()) rect->SetActive(true);
  return true;
}

void BirdAttack::Step() {
  Transform* bird = _bird.Get();
  Transform* target = _target.Get();
  if (!_isAttack || !bird || !target) return;
  glm::vec3 d = target->position() - bird->position();
  // Dropping the height difference keeps the facing level.
  d.y = 0;
  if (glm::length2(d) < 1e-10f) return;  // straight above or below: no way to face
  glm::quat look = glm::quatLookAtLH(glm::normalize(d), glm::vec3(0, 1, 0));
  glm::quat from = bird->rotation();
  if (glm::dot(from, look) < 0) look = -look;  // the short way round
  // A linear blend shortens the quaternion, hence the normalize. With 90 degrees left, one step
  // turns about 8, so the turn slows as it closes in.
  bird->SetRotation(glm::normalize(glm::lerp(from, look, TURN_RATE)));
}

}  // namespace wf
