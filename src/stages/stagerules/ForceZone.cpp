/*
 * Applies a steady push to bodies that stay inside a child trigger. InitializeUnique connects the
 * trigger, and TryAddForce finds the body, skips held ones and then decides between pushing,
 * pinning and leaving it alone.
 */
#include "stages/stagerules/ForceZone.h"

#include "bodies/CatchableObj.h"
#include "bodies/Human.h"
#include "bodies/HumanChild.h"
#include "foundation/GameDataManager.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "stages/gimmicks/GimmickSupport.h"

namespace wf {

void ForceZone::Describe(ComponentFields<ForceZone>& f) {
  f.Inherit<StageSubManager>()
      .RequiredField("_childTrigger", &ForceZone::_childTrigger)
      .Field("_forceZ", &ForceZone::_forceZ)
      .Field("_forceY", &ForceZone::_forceY)
      .Field("_gimmickOffHumanConst", &ForceZone::_gimmickOffHumanConst);
}

void ForceZone::InitializeUnique() {
  if (ChildTrigger* t = _childTrigger.Get())
    t->AddCallbackOnTriggerStay(this, [this](Collider& c) { TryAddForce(c, _forceZ, _forceY); });
}

void ForceZone::TryAddForce(Collider& other, float forceZ, float forceY) {
  // A collider may sit on a child of its body's object, so the body's object is looked up first
  // and the collider's own object second.
  GameObject* key = &other.gameObject();
  if (Rigidbody* body = other.attachedRigidbody()) key = &body->gameObject();
  CatchableObj* c = GameDataManager::GetCatchableObj(key);
  if (!c) c = GameDataManager::GetCatchableObj(&other.gameObject());
  Rigidbody* rb = c ? c->GetRigidbody() : other.gameObject().GetComponent<Rigidbody>();
  if (!rb || (c && c->IsCatch())) return;
  if (gimmick::IsOnLayer(other.gameObject(), "Ignore Raycast")) rb->SetConstraints(RigidbodyConstraints::NONE);
  const glm::vec3 push{0, forceY, forceZ};
  Human* enemy = c ? c->TryGetParentHuman() : nullptr;
  if (enemy && c->TryGetHumanChild()) {
    if (enemy->IsEnableAnimation()) return;  // still standing: the wind does not move it
    const bool pinned = enemy->IsFollowBaseLock();
    // The mask goes to every part of the ragdoll, but the push goes just to the part whose
    // collider is in the zone.
    const int mask = pinned ? _gimmickOffHumanConst : RigidbodyConstraints::NONE;
    enemy->PartsActiion([mask](HumanChild& p) {
      if (Rigidbody* body = p.GetRigidbody()) body->SetConstraints(mask);
    });
    if (!pinned) rb->AddForce(push, ForceMode::VelocityChange);
    return;
  }
  // VelocityChange ignores mass and adds up per call: a _forceZ of 0.2 gives 2 after ten steps.
  // Props and catchables that are not body parts end here.
  rb->AddForce(push, ForceMode::VelocityChange);
}

}  // namespace wf
