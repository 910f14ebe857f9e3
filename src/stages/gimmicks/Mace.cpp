/*
 * OnCollisionEnter deals damage only while the body is kinematic. OnCatchUnique ends that state:
 * it moves the mace under the stage, makes it a dynamic body, and starts tweens that straighten it
 * and, if an enemy held it, bring it to that enemy's depth. A delayed call then sets the
 * constraints for the catch.
 */
#include "stages/gimmicks/Mace.h"

#include "bodies/Human.h"
#include "bodies/HumanChild.h"
#include "foundation/GameDataManager.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/World.h"
#include "platform/tween/TweenScheduler.h"
#include "stages/gimmicks/GimmickSupport.h"

namespace wf {

WF_REGISTER_COMPONENT(Mace)

void Mace::Describe(ComponentFields<Mace>& f) {
  f.Inherit<CatchableObj>()
      .Field("_moveDuration", &Mace::_moveDuration)
      .Field("_killShockStrengthFactor", &Mace::_killShockStrengthFactor)
      .Field("_isChangeMass", &Mace::_isChangeMass);
}

std::string Mace::GimmickStateName() const {
  if (_isCatch) return "held";
  Rigidbody* rb = GetRigidbody();
  return rb && rb->isKinematic() ? "armed" : "loose";
}

void Mace::OnCollisionEnter(const Collision& collision) {
  Rigidbody* own = GetRigidbody();
  if (GameDataManager::GetMutekiTime() > 0 || gimmick::IsOnLayer(collision.gameObject(), "Wall")) return;
  // Only a held or driven mace hurts; a flying one is just a body.
  if (!own || !own->isKinematic()) return;
  CatchableObj* hit = GameDataManager::GetCatchableObj(&collision.gameObject());
  if (!hit) return;
  HumanChild* part = hit->TryGetHumanChild();
  CatchableObj* parent = hit->GetParent() ? GameDataManager::GetCatchableObj(hit->GetParent()) : nullptr;
  const glm::vec3 velocity = own->velocity();
  // The factor scales the speed needed: with a kill strength of 10 and a factor of 0.5, hits at 5
  // or faster count.
  if (GameDataManager::GetKillShockStrength() * _killShockStrengthFactor > glm::length(velocity)) return;
  if (parent) parent->OnBreak();
  // The push grows with the mace's speed, so a hit at 8 sends the body off at 40.
  if (Rigidbody* rb = hit->GetRigidbody()) rb->SetVelocity(5.0f * velocity);
  if (part && collision.contactCount() > 0) part->SetImpactPos(collision.GetContact(0).point);
  hit->OnDamage(1);
}

void Mace::OnCatchUnique() {
  // Read before the reparenting below, which would lose the link to the enemy that held the mace.
  Transform* formerParent = transform().parent();
  transform().SetParent(GameDataManager::GetStageTransform(), true);
  Rigidbody* rb = GetRigidbody();
  if (rb) {
    rb->SetIsKinematic(false);
    rb->SetUseGravity(true);
    if (_isChangeMass) rb->SetMass(CATCH_MASS);
  }
  auto* tweens = world().GetSystem<TweenScheduler>();
  if (!tweens) return;
  CatchableObj* holder = formerParent ? GameDataManager::GetCatchableObj(&formerParent->gameObject()) : nullptr;
  Human* enemy = holder ? holder->TryGetParentHuman() : nullptr;
  Ref<Transform> self(&transform());
  if (enemy) {
    glm::vec3 p = transform().position();
    _moveTween.Kill();
    // Only z has a new target, the enemy's depth; x and y aim at where the mace was when caught.
    _moveTween =
        tweens->Move(self, {p.x, p.y, enemy->transform().position().z}, _moveDuration).SetEase(Ease::OutBack);
    enemy->Flinch();
  }
  _rotateTween.Kill();
  // Turns the x and y tilt back to zero and keeps the current angle about z.
  _rotateTween =
      tweens->Rotate(self, {0, 0, transform().localEulerAngles().z}, _moveDuration).SetEase(Ease::OutBack);
  // This mode frees all axes at once and returns early, so the delayed constraints are not
  // scheduled.
  if (GameDataManager::GetGameMode() == GameMode::endlessBattle) {
    if (rb) rb->SetConstraints(0);
    return;
  }
  Ref<Rigidbody> body(rb);
  _constraintCall.Kill();
  // The extra 0.05 s lets both tweens finish before the constraints apply; a _moveDuration of 0.3
  // gives 0.35 s.
  _constraintCall = tweens->DelayedCall(_moveDuration + 0.05f, Ref<Object>(this), [body] {
    if (Rigidbody* r = body.Get()) r->SetConstraints(CATCH_CONSTRAINTS);
  });
}

void Mace::OnReleaseUnique() {
  if (Rigidbody* rb = GetRigidbody(); rb && _isChangeMass) rb->SetMass(RELEASE_MASS);
}

void Mace::OnDisableUnique() {
  // All three handles act on this mace's transform or body, so none may keep running once it is
  // disabled.
  _moveTween.Kill();
  _rotateTween.Kill();
  _constraintCall.Kill();
}

}  // namespace wf
