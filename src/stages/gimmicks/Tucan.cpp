/*
 * Connects a trigger volume to a BirdAttack. Start hooks the trigger and puts the bird to sleep;
 * an enemy entering gives it a head to aim at and wakes it, and FixedUpdate steps the attack on
 * the physics clock.
 */
#include "stages/gimmicks/Tucan.h"

#include "bodies/ChildTrigger.h"
#include "bodies/Human.h"
#include "bodies/HumanChild.h"
#include "foundation/GameDataManager.h"
#include "platform/anim/Animator.h"
#include "platform/physics/Collider.h"
#include "stages/gimmicks/GimmickSupport.h"

namespace wf {

WF_REGISTER_COMPONENT(Tucan)

void Tucan::Describe(ComponentFields<Tucan>& f) { BirdAttack::DescribeFields(f, &Tucan::_birdAttack); }

Transform* Tucan::GimmickTransform() {
  Transform* bird = _birdAttack.bird();
  return bird ? bird : &transform();
}

void Tucan::Start() {
  if (ChildTrigger* t = _birdAttack.childTrigger())
    t->AddCallbackOnTriggerEnter(this, [this](Collider& other) { TryStartAttack(other.gameObject()); });
  else
    gimmick::LogMissing("Tucan", gameObject(), "_childTrigger");
  _birdAttack.Sleep();
}

void Tucan::TryStartAttack(GameObject& other) {
  Human* enemy = GameDataManager::TryGetHuman(&other);
  if (!enemy) return;
  HumanChild* head = enemy->GetParts(HumanParts::head);
  if (!head) return;  // no head to turn to: the bird stays asleep
  // The target is set before waking, so the bird has a head to turn to from its first step. A
  // later enemy simply replaces it.
  _birdAttack.SetTarget(&head->transform());
  _birdAttack.Wake();
}

void Tucan::FixedUpdate() { _birdAttack.Step(); }

}  // namespace wf
