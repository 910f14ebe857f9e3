/*
 * Steers a bullet towards a predicted point on each physics step until it comes close or stalls.
 * SetUp launches it, FixedUpdateUnique homes while _target is set, and the two child colliders
 * split the work: one meets the player and scenery, the other meets enemies after a stall.
 * Clearing _target is what ends steering, and Stall relies on it to keep its slowed velocity from
 * being overwritten.
 */
#include "enemies/EnemyGunBurret.h"

#include "bodies/ChildTrigger.h"
#include "bodies/HumanChild.h"
#include "enemies/LeadPrediction.h"
#include "foundation/GameDataManager.h"
#include "foundation/InGameMainEventManager.h"
#include "platform/physics/Collision.h"
#include "platform/physics/LayerTable.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/World.h"
#include "platform/tween/TweenScheduler.h"
#include "web/Player.h"

namespace wf {

WF_REGISTER_COMPONENT(EnemyGunBurret)

void EnemyGunBurret::Describe(ComponentFields<EnemyGunBurret>& f) {
  f.Inherit<CatchableObj>()
      .Field("_playerCollider", &EnemyGunBurret::_playerCollider)
      .Field("_enemyCollider", &EnemyGunBurret::_enemyCollider);
}

namespace {
// The direction must not be zero, as it is normalised.
glm::quat LookRotation(const glm::vec3& dir) {
  glm::vec3 f = glm::normalize(dir);
  glm::vec3 up(0, 1, 0);
  // Near vertical, world up is almost parallel to the direction and gives no usable side axis, so
  // Z takes its place.
  if (glm::length(glm::cross(f, up)) < 1e-4f) up = glm::vec3(0, 0, 1);
  return glm::quatLookAtLH(f, up);
}
}  // namespace

float EnemyGunBurret::PlusMin(float a, float b) { return lead::PlusMin(a, b); }

glm::vec3 EnemyGunBurret::LinePrediction(const glm::vec3& shotPosition, const glm::vec3& targetPosition,
                                         const glm::vec3& targetPrePosition, float bulletSpeed) const {
  // The previous target position must be one fixed step old, because that step length is passed as
  // the time between the two.
  return lead::LinePrediction(shotPosition, targetPosition, targetPrePosition, bulletSpeed,
                              const_cast<EnemyGunBurret*>(this)->world().time().fixedDeltaTime);
}

void EnemyGunBurret::SetUp(const glm::vec3& pos, const glm::vec3& spd, Transform* parent, const glm::quat& ang,
                           float duration, Transform* target, float targetForward) {
  transform().SetPosition(pos);
  transform().SetParent(parent, true);
  transform().SetRotation(ang);
  _spd = glm::length(spd);
  if (Rigidbody* rb = GetRigidbody()) rb->AddForce(spd, ForceMode::VelocityChange);
  // Drops a timer from an earlier SetUp, which would otherwise destroy the bullet too soon.
  _lifeTime.Kill();
  // A duration of zero or less sets no timer.
  if (duration > 0)
    if (auto* tweens = world().GetSystem<TweenScheduler>())
      _lifeTime = tweens->DelayedCall(duration, Ref<Object>(this), [this] { world().Destroy(&gameObject()); });
  _target = Ref<Transform>(target);
  _targetForward = targetForward;
  // Seeded with the current aim, so the first step does not read a jump from the origin as target
  // speed.
  if (target) _targetPrePos = target->position() + target->forward() * _targetForward;
}

void EnemyGunBurret::StartUnique() {
  if (ChildTrigger* player = _playerCollider.Get()) {
    // The bullet starts with its player collider on; Stall later switches it off and the enemy one
    // on.
    player->gameObject().SetActive(true);
    player->AddCallbackOnCollisionEnter(this, [this](const Collision& c) { OnPlayerColliderHit(c); });
  }
  if (ChildTrigger* enemy = _enemyCollider.Get())
    enemy->AddCallbackOnCollisionEnter(this, [this](const Collision& c) { OnEnemyColliderHit(c); });
  AddOnCatch(this, [this] { Stall(0.5f); });
}

void EnemyGunBurret::FixedUpdateUnique() {
  Transform* target = _target.Get();
  if (!target || GameDataManager::GetGameState() == GameState::result) return;
  Rigidbody* rb = GetRigidbody();
  // The aim lies _targetForward ahead of the target along its facing, computed as in SetUp so the
  // two positions compare.
  const glm::vec3 aim = target->position() + target->forward() * _targetForward;
  const glm::vec3 here = transform().position();
  const glm::vec3 point = LinePrediction(here, aim, _targetPrePos, _spd);
  const float d = glm::distance(here, point);
  // The velocity is replaced outright, keeping the launch speed _spd. At almost no distance it
  // becomes zero, which avoids dividing by d.
  const glm::vec3 velocity = d <= 0.00001f ? glm::vec3(0.0f) : (point - here) / d * _spd;
  if (rb) rb->SetVelocity(velocity);
  // Stored after the prediction has used the old value; swapping the two would make the target
  // look still.
  _targetPrePos = aim;
  // The turn is only visual and lags behind the flight: with a fixed step of 0.02 s it covers 1%
  // of the remaining angle.
  if (d > 0.00001f)
    transform().SetRotation(
        glm::slerp(transform().rotation(), LookRotation(velocity), world().time().fixedDeltaTime * 0.5f));
  // Homing does not resume: the bullet flies on with the velocity it has, so a late dodge can
  // work.
  if (d < HOMING_END_DISTANCE) _target = Ref<Transform>();
}

void EnemyGunBurret::OnPlayerColliderHit(const Collision& collision) {
  GameObject& other = collision.gameObject();
  Player* player = GameDataManager::GetPlayer();
  // A player contact returns early, so it never stalls the bullet, even in the result state where
  // no hit is sent.
  if (player && &other == &player->gameObject()) {
    if (GameDataManager::GetGameState() != GameState::result)
      if (InGameMainEventManager* events = GameDataManager::InGameMainEvent()) events->OnEnemyAttackHit();
    return;
  }
  const int layer = other.layer();
  // Scenery leaves a fifth of the speed: 5 becomes 1.
  if (other.CompareTag("UnCatchable") || layer == Layers::NameToLayer("Default") ||
      layer == Layers::NameToLayer("Floor"))
    Stall(0.2f);
}

void EnemyGunBurret::OnEnemyColliderHit(const Collision& collision) {
  Rigidbody* own = GetRigidbody();
  GameObject& other = collision.gameObject();
  CatchableObj* catchable = GameDataManager::GetCatchableObj(&other);
  if (!own || !catchable) return;
  // The speed from before the contact is used, since the collision has already changed the body's
  // own velocity.
  if (GetBeforeVelocityMagnitude() < GameDataManager::GetKillShockStrength()) return;
  if (HumanChild* part = catchable->TryGetHumanChild(); part && collision.contactCount() > 0)
    part->SetImpactPos(collision.GetContact(0).point);
  // The struck body leaves at a fixed speed of 10 in the bullet's earlier direction, however fast
  // the bullet was.
  if (Rigidbody* rb = catchable->GetRigidbody()) rb->SetVelocity(glm::normalize(GetBeforeVelocity()) * 10.0f);
  catchable->OnDamage(1);
  if (GameObject* parent = catchable->GetParent())
    if (CatchableObj* parentCatchable = GameDataManager::GetCatchableObj(parent)) parentCatchable->OnBreak();
}

void EnemyGunBurret::Stall(float multiVelocity) {
  _isStalled = true;
  // Switched off so the falling bullet no longer hits the player; the enemy collider takes over
  // for a throw.
  if (ChildTrigger* player = _playerCollider.Get()) player->gameObject().SetActive(false);
  if (ChildTrigger* enemy = _enemyCollider.Get()) enemy->gameObject().SetActive(true);
  _target = Ref<Transform>();
  if (Rigidbody* rb = GetRigidbody()) {
    rb->SetUseGravity(true);
    // Zero removes all constraints, so the bullet can tumble as it falls. The lifetime timer is
    // left running and still removes it.
    rb->SetConstraints(0);
    rb->SetVelocity(rb->velocity() * multiVelocity);
  }
}

void EnemyGunBurret::OnCatchUnique() { Stall(0.5f); }

}  // namespace wf
