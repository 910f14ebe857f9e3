/*
 * Turns contacts and trigger entries into one hit on a registered catchable. Update keeps the last
 * frame's velocity and displacement, and TryBreakObject compares them with the current velocity to
 * choose the throw. The impact point and the throw are set before the damage is dealt.
 */
#include "stages/gimmicks/Needle.h"

#include <glm/gtx/norm.hpp>

#include "bodies/CatchableObj.h"
#include "bodies/Human.h"
#include "bodies/HumanChild.h"
#include "foundation/GameDataManager.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"

namespace wf {

WF_REGISTER_COMPONENT(Needle)

void Needle::Describe(ComponentFields<Needle>& f) {
  f.Field("_isTriggerKill", &Needle::_isTriggerKill).Field("_rigidbody", &Needle::_rigidbody);
}

// Seeds the sample so the first displacement is not measured from the world origin.
void Needle::Start() { _beforePos = transform().position(); }

void Needle::Update() {
  Rigidbody* rb = _rigidbody.Get();
  if (!rb) return;
  _beforevelocity = rb->velocity();
  const glm::vec3 p = transform().position();
  _moveSpeed = p - _beforePos;
  _beforePos = p;
}

void Needle::OnCollisionEnter(const Collision& collision) {
  glm::vec3 at = collision.contactCount() > 0 ? collision.GetContact(0).point : collision.transform().position();
  TryBreakObject(collision.transform().gameObject(), at);
}

void Needle::OnTriggerEnter(Collider& other) {
  if (!_isTriggerKill) return;
  TryBreakObject(other.gameObject(), other.ClosestPointOnBounds(transform().position()));
}

void Needle::TryBreakObject(GameObject& obj, const glm::vec3& effectPos) {
  CatchableObj* c = GameDataManager::GetCatchableObj(&obj);
  if (!c) return;
  HumanChild* part = c->TryGetHumanChild();
  if (part) part->SetImpactPos(effectPos);
  if (Rigidbody* rb = _rigidbody.Get()) {
    glm::vec3 v = rb->velocity();
    // The contact may already have slowed the needle's body, so the largest of the current
    // velocity, last frame's velocity and the last displacement wins.
    if (glm::length2(v) < glm::length2(_beforevelocity)) v = _beforevelocity;
    if (glm::length2(v) < glm::length2(_moveSpeed)) v = _moveSpeed;
    // (0, 0, 4) becomes (0, 0, 10), then (0, 3, 10) with the kick. Zero has no direction to
    // normalise, so a still needle gives just (0, 3, 0).
    if (glm::length(v) < MIN_PUSH) v = glm::length2(v) > 0 ? MIN_PUSH * glm::normalize(v) : glm::vec3(0.0f);
    v += glm::vec3(0, UP_KICK, 0);
    if (Rigidbody* body = c->GetRigidbody()) {
      // Frozen axes would swallow the throw, so the constraints go first.
      body->SetConstraints(0);
      body->SetVelocity(v);
    }
    if (Human* enemy = part ? part->Gethuman() : nullptr) {
      if (Rigidbody* er = enemy->GetRigidbody()) {
        er->SetConstraints(0);
        er->SetVelocity(v);
      }
      enemy->SetImpactPos(effectPos);
    }
  }
  c->OnDamage(1);
}

}  // namespace wf
