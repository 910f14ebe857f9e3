/*
 * Wakes a bird through a child trigger and turns it toward an enemy's head. The trigger callback
 * sets the target and the attack flag, and FixedUpdate acts on both. Nothing here clears the flag,
 * so losing the target stops the turning but leaves the bird attacking.
 */
#include "stages/gimmicks/Tucan.h"

#include <glm/gtx/norm.hpp>

#include "bodies/ChildTrigger.h"
#include "bodies/Human.h"
#include "bodies/HumanChild.h"
#include "foundation/GameDataManager.h"
#include "platform/anim/Animator.h"
#include "platform/physics/Collider.h"
#include "stages/gimmicks/GimmickSupport.h"

namespace wf {

WF_REGISTER_COMPONENT(Tucan)

void Tucan::Describe(ComponentFields<Tucan>& f) {
  f.RequiredField("_childTrigger", &Tucan::_childTrigger)
      .Field("_animator", &Tucan::_animator)
      .Field("_attackRect", &Tucan::_attackRect)
      .RequiredField("_bird", &Tucan::_bird);
}

Transform* Tucan::GimmickTransform() { return _bird ? _bird.Get() : &transform(); }

void Tucan::Start() {
  if (ChildTrigger* t = _childTrigger.Get())
    t->AddCallbackOnTriggerEnter(this, [this](Collider& other) { TryStartAttack(other.gameObject()); });
  else
    gimmick::LogMissing("Tucan", gameObject(), "_childTrigger");
  if (GameObject* rect = _attackRect.Get()) rect->SetActive(false);
}

void Tucan::TryStartAttack(GameObject& other) {
  Human* enemy = GameDataManager::TryGetHuman(&other);
  if (!enemy) return;
  HumanChild* head = enemy->GetParts(HumanParts::head);
  if (!head) return;  // no head to turn to: the bird stays asleep
  // Set before the attack check, so a later enemy takes over as target while the animation and
  // attack volume are switched on just once.
  _target = Ref<Transform>(&head->transform());
  if (_isAttack) return;
  _isAttack = true;
  if (Animator* a = _animator.Get()) a->SetBool("isAttacking", true);
  if (GameObject* rect = _attackRect.Get()) rect->SetActive(true);
}

void Tucan::FixedUpdate() {
  Transform* bird = _bird.Get();
  Transform* target = _target.Get();
  if (!_isAttack || !target || !bird) return;
  glm::vec3 d = target->position() - bird->position();
  // Height is dropped so the bird turns without pitching. A head straight above or below leaves no
  // direction to normalise, and the step is skipped.
  d.y = 0;
  if (glm::length2(d) < 1e-10f) return;
  glm::quat look = glm::quatLookAtLH(glm::normalize(d), glm::vec3(0, 1, 0));
  glm::quat from = bird->rotation();
  // A quaternion and its negative are the same rotation, but blending across a negative dot
  // product would go the long way. TURN_RATE 0.1 then closes roughly a tenth of the remaining
  // angle per physics step.
  if (glm::dot(from, look) < 0) look = -look;  // the short way round
  bird->SetRotation(glm::normalize(glm::lerp(from, look, TURN_RATE)));
}

}  // namespace wf
