/*
 * Aims and fires an enemy's gun in physics steps. Initialisation picks the target, hooks the
 * callbacks that end the shooting and prepares the gun; the gun goes into the hand later, when the
 * enemy reports its own initialisation. Each active step then works out an aim point, turns the
 * body, turns the gun and counts down to firing. _isHaveGun links the callbacks to the step: once
 * false, nothing here sets it true again.
 */
#include "enemies/HumanActiveActionGunShot.h"

#include "bodies/Human.h"
#include "bodies/HumanChild.h"
#include "enemies/EnemyGun.h"
#include "enemies/LeadPrediction.h"
#include "foundation/GameDataManager.h"
#include "platform/log/Log.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/World.h"
#include "web/Player.h"

namespace wf {

WF_REGISTER_COMPONENT(HumanActiveActionGunShot)

void HumanActiveActionGunShot::Describe(ComponentFields<HumanActiveActionGunShot>& f) {
  f.Inherit<HumanActiveAction>()
      .Field("_enemyGun", &HumanActiveActionGunShot::_enemyGun)
      .Field("_shotDelay", &HumanActiveActionGunShot::_shotDelay)
      .Field("_targetForward", &HumanActiveActionGunShot::_targetForward)
      .Field("_isAim", &HumanActiveActionGunShot::_isAim)
      .Field("_isLeadShooting", &HumanActiveActionGunShot::_isLeadShooting)
      .Field("_gunDroopAnimation", &HumanActiveActionGunShot::_gunDroopAnimation);
}

EnemyGun* HumanActiveActionGunShot::GetGun() const { return _enemyGun.Get(); }

float HumanActiveActionGunShot::PlusMin(float a, float b) { return lead::PlusMin(a, b); }

glm::vec3 HumanActiveActionGunShot::LinePrediction(const glm::vec3& shotPosition, const glm::vec3& targetPosition,
                                                   const glm::vec3& targetPrePosition, float bulletSpeed) const {
  return lead::LinePrediction(shotPosition, targetPosition, targetPrePosition, bulletSpeed,
                              const_cast<HumanActiveActionGunShot*>(this)->world().time().fixedDeltaTime);
}

glm::vec3 HumanActiveActionGunShot::AimPoint() const {
  Transform* t = _lookTarget.Get();
  if (!t) return glm::vec3(0.0f);
  // Shifts the target along its own forward and up by addY. For a target at (0, 1, 0) with forward
  // (0, 0, 1) and _targetForward 2, the aim point is (0, 1.1, 2).
  return t->position() + t->forward() * _targetForward + glm::vec3(0, addY, 0);
}

void HumanActiveActionGunShot::IniiializeUnique() {
  Human* human = _human.Get();
  if (!human) {
    Log::Error("humanが未設定なんだけどおお！？:" + gameObject().name());
    return;
  }
  Player* player = GameDataManager::GetPlayer();
  // With _isAim off the target stays null: the gunman neither turns nor points the gun, yet still
  // counts down and fires.
  _lookTarget = Ref<Transform>(_isAim && player ? player->GetBulletTargetTransform() : nullptr);
  // Seeds the previous position so that the first step does not measure the target's motion from
  // the origin.
  if (_lookTarget) _targetPrePos = AimPoint();
  // The wait is set only here, so an action that is paused and started again carries on with
  // whatever was left.
  _shotWait = _shotDelay;
  EnemyGun* gun = _enemyGun.Get();
  if (!gun) {
    Log::Error("HumanActiveActionGunShot " + gameObject().name() +
               ": _enemyGun is not set; the gunman has no gun");
    _isHaveGun = false;
    return;
  }
  gun->AddOnCatch(this, [this] {
    _isHaveGun = false;
    if (!_gunDroopAnimation) return;
    // The droop animation waits for the enemy's action-change callback. The enemy is looked up
    // again inside it, since the callback may run after this one has returned.
    if (Human* h = _human.Get())
      h->AddActionChangeWaitCallBack(this, [this] {
        if (Human* owner = _human.Get()) owner->SetAnimatorController(_gunDroopAnimation);
      });
  });
  // Grabbing the gunman ends the shooting just as taking the gun does, but without the droop
  // animation.
  human->AddCallbackOnCatch(this, [this] { _isHaveGun = false; });
  gun->Initialize();
  Transform* parent = human->transform().parent();
  gun->SetBurretParent(parent ? parent->parent() : nullptr);
  gun->SetTarget(_lookTarget.Get(), _targetForward);
  gun->SetHuman(human);
  // The hand is looked up in this callback and not here, so the gun is attached once the enemy has
  // announced that it is initialised.
  human->AddOnInitialize(this, [this] { OnHumanInitialize(); });
}

void HumanActiveActionGunShot::OnHumanInitialize() {
  Human* human = _human.Get();
  EnemyGun* gun = _enemyGun.Get();
  if (!human || !gun) return;
  if (HumanChild* hand = human->GetParts(HumanParts::handR))
    gun->transform().SetParent(&hand->transform(), false);
  else
    Log::Error("HumanActiveActionGunShot " + gameObject().name() +
               ": the enemy has no handR part to hold the gun");
  // When the enemy breaks, the gun leaves the hand for this component's transform, and its body
  // turns from kinematic to falling under gravity.
  human->AddOnBreakCallback(this, [this] {
    EnemyGun* g = _enemyGun.Get();
    if (!g) return;
    g->transform().SetParent(&transform(), true);
    if (Rigidbody* rb = g->GetRigidbody()) {
      rb->SetIsKinematic(false);
      rb->SetUseGravity(true);
    }
  });
}

void HumanActiveActionGunShot::FixedUpdateActiveActionUnique() {
  EnemyGun* gun = _enemyGun.Get();
  glm::vec3 point(0.0f);
  if (_isAim && _lookTarget) {
    const glm::vec3 aim = AimPoint();
    // The lead takes the target's motion from the difference between this step's aim point and the
    // last one. Without a gun there is no muzzle position or bullet speed, so the plain aim point
    // is used.
    point = _isLeadShooting && gun ? LinePrediction(gun->GetShotPos(), aim, _targetPrePos, gun->GetShotSpd())
                                   : aim;
    if (Transform* move = MoveTransform()) {
      const glm::vec3 own = move->position();
      // A target straight above or below gives no horizontal direction, so the old heading is
      // kept. Using the body's own height in LookAt keeps the turn level.
      if (glm::length(glm::vec2(point.x - own.x, point.z - own.z)) > 1e-5f)
        move->LookAt({point.x, own.y, point.z});
    }
    // Stores the unled aim point; storing the led one would mix the lead into the next motion
    // estimate. It is updated even after the gun is lost.
    _targetPrePos = aim;
  }
  if (!_isHaveGun || !gun) return;
  if (_isAim && _lookTarget) gun->transform().LookAt(point);
  _shotWait -= world().time().fixedDeltaTime;
  // The wait is not reset after it runs out, so ShotStart is called on each later step too. With a
  // delay of 0.7 and a step of 0.02 the first call comes after about 35 steps.
  if (_shotWait <= 0) gun->ShotStart();
}

std::vector<std::string> HumanActiveActionGunShot::ConfigurationFaults() const {
  if (!_enemyGun) return {"_enemyGun: not set; the gunman has no gun"};
  return {};
}

}  // namespace wf
