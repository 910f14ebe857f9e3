/*
 * Catching and releasing swap the ball's mass, while OnCollisionEnter judges and applies a hit.
 * Both the strength test and the push use the stored earlier velocity, not the body's current one.
 */
#include "stages/gimmicks/IronBall.h"

#include "bodies/HumanChild.h"
#include "foundation/GameDataManager.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "stages/gimmicks/GimmickSupport.h"

namespace wf {

WF_REGISTER_COMPONENT(IronBall)

void IronBall::Describe(ComponentFields<IronBall>& f) {
  f.Inherit<CatchableObj>()
      .Field("_catchMass", &IronBall::_catchMass)
      .Field("_releaseMass", &IronBall::_releaseMass);
}

void IronBall::OnCatchUnique() {
  // A negative mass setting leaves the body's mass as it is; the release works the same way.
  if (Rigidbody* rb = GetRigidbody(); rb && _catchMass >= 0) rb->SetMass(_catchMass);
}

void IronBall::OnReleaseUnique() {
  if (Rigidbody* rb = GetRigidbody(); rb && _releaseMass >= 0) rb->SetMass(_releaseMass);
}

void IronBall::OnCollisionEnter(const Collision& collision) {
  if (!GetRigidbody() || gimmick::IsOnLayer(collision.gameObject(), "Wall")) return;
  CatchableObj* hit = GameDataManager::GetCatchableObj(&collision.gameObject());
  if (!hit) return;
  CatchableObj* parent = hit->GetParent() ? GameDataManager::GetCatchableObj(hit->GetParent()) : nullptr;
  const float speed = GetBeforeVelocityMagnitude();
  if (GameDataManager::GetKillShockStrength() > speed) return;
  if (HumanChild* part = hit->TryGetHumanChild(); part && collision.contactCount() > 0)
    part->SetImpactPos(collision.GetContact(0).point);
  // Only the direction is taken from the ball: a velocity of (0,0,-20) pushes the body at
  // (0,0,-10). The small threshold avoids dividing by a speed near zero.
  if (Rigidbody* rb = hit->GetRigidbody())
    rb->SetVelocity(speed > 1e-5f ? PUSH_SPEED * (_beforevelocity / speed) : glm::vec3(0.0f));
  hit->OnDamage(1);
  if (parent) parent->OnBreak();
}

}  // namespace wf
