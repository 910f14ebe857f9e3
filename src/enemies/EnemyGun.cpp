/*
 * Fires bullets on a countdown while armed, and handles being pulled from its owner or striking
 * something. ShotStart opens the gate, UpdateUnique counts down and Shot spawns a bullet, launches
 * it and restarts the wait. The gun leaves the hand in two ways, the owner being caught or the gun
 * itself being caught; both call Drop and stop the firing. _haveHuman records whether it is still
 * held, while _human stays set after the drop.
 */
#include "enemies/EnemyGun.h"

#include "bodies/Human.h"
#include "bodies/HumanChild.h"
#include "enemies/EnemyGunBurret.h"
#include "foundation/GameDataManager.h"
#include "platform/log/Log.h"
#include "platform/physics/Collision.h"
#include "platform/physics/LayerTable.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleEffect.h"
#include "platform/scene/World.h"

namespace wf {

WF_REGISTER_COMPONENT(EnemyGun)

void EnemyGun::Describe(ComponentFields<EnemyGun>& f) {
  f.Inherit<CatchableObj>()
      .Field("_bulletTemplate", &EnemyGun::_bulletTemplate)
      .Field("_shotPos", &EnemyGun::_shotPos)
      .Field("_bulletDuration", &EnemyGun::_bulletDuration)
      .Field("_shotSpd", &EnemyGun::_shotSpd)
      .Field("_shotInterval", &EnemyGun::_shotInterval)
      .Field("_shotNum", &EnemyGun::_shotNum)
      .Field("_effectShot", &EnemyGun::_effectShot)
      .Field("_killShockStrengthFactor", &EnemyGun::_killShockStrengthFactor);
}

void EnemyGun::StartUnique() {
  // Decided once at start, so a magazine that later counts down to zero is not taken for an
  // endless one. A count of 3 gives three bullets; -1 never runs out.
  if (_shotNum <= 0) _isBurretInfinity = true;
  if (!_shotPos)
    Log::Error("EnemyGun " + gameObject().name() + ": _shotPos (the muzzle) is not set; it cannot fire");
  if (!_bulletTemplate)
    Log::Error("EnemyGun " + gameObject().name() + ": _bulletTemplate is not set; it cannot fire");
}

glm::vec3 EnemyGun::GetShotPos() const {
  return _shotPos ? _shotPos->position() : const_cast<EnemyGun*>(this)->transform().position();
}

Human* EnemyGun::GetHuman() const { return _human.Get(); }

void EnemyGun::SetTarget(Transform* target, float targetForward) {
  // Handed over at the next shot; bullets already in flight keep their own target.
  _target = Ref<Transform>(target);
  _targetForward = targetForward;
}

void EnemyGun::SetHuman(Human* human) {
  _human = Ref<Human>(human);
  _haveHuman = true;
  if (!human) return;
  // Clearing _haveHuman here means that catching the dropped gun later does not make its former
  // owner flinch.
  human->AddCallbackOnCatch(this, [this] {
    _isShot = false;
    Drop();
    _haveHuman = false;
  });
}

void EnemyGun::Drop() {
  Human* human = _human.Get();
  Transform* parent = human ? human->transform().parent() : nullptr;
  // Goes to the grandparent of the human, or to no parent when the human or its parent is missing.
  transform().SetParent(parent ? parent->parent() : nullptr, true);
  if (Rigidbody* rb = GetRigidbody()) {
    // A dynamic body is also what ends the striking in OnCollisionEnter, which requires a
    // kinematic one.
    rb->SetIsKinematic(false);
    rb->SetUseGravity(true);
  }
}

void EnemyGun::UpdateUnique() {
  Human* human = _human.Get();
  if (!_isShot || (!_isBurretInfinity && _shotNum <= 0) || !human || human->IsDead()) return;
  // Counts only while firing is allowed. It starts at 0, so the first shot comes at once.
  // Overshoot is not carried over: an interval of 0.7 with frames of 0.25 s fires every third
  // frame, 0.75 s apart.
  _shotWait -= world().time().deltaTime;
  if (_shotWait > 0) return;
  Shot();
}

void EnemyGun::Shot() {
  if (!_bulletTemplate || !_shotPos) return;
  GameObject* obj = world().Instantiate(*_bulletTemplate, _burretParent.Get());
  EnemyGunBurret* bullet = obj ? obj->GetComponent<EnemyGunBurret>() : nullptr;
  if (!bullet) {
    Log::Error("EnemyGun " + gameObject().name() + ": bullet template " + _bulletTemplate.name() +
               " has no EnemyGunBurret on its root");
    if (obj) world().Destroy(obj);
    // Firing stops here, or a bad template would be instantiated and logged again on every frame.
    _isShot = false;
    return;
  }
  bullet->Initialize();
  bullet->SetUp(_shotPos->position(), transform().forward() * _shotSpd, _burretParent.Get(),
                transform().rotation(), _bulletDuration, _target.Get(), _targetForward);
  if (ParticleEffect* flash = _effectShot.Get()) flash->Play();
  // Counted after a successful launch, so a failed spawn costs no ammunition.
  if (!_isBurretInfinity) --_shotNum;
  _shotWait = _shotInterval;
}

void EnemyGun::OnCatchUnique() {
  // The owner is disarmed and made to flinch once; catching a loose gun skips to the layer reset.
  if (_haveHuman) {
    _haveHuman = false;
    Drop();
    if (Human* human = _human.Get()) human->Flinch();
    _isShot = false;
  }
  // Zero excludes no layers, so the caught gun can touch what it ignored before.
  if (Rigidbody* rb = GetRigidbody()) rb->SetExcludeLayers(0);
}

void EnemyGun::OnCollisionEnter(const Collision& collision) {
  // No strike counts while this time is running.
  if (GameDataManager::GetMutekiTime() > 0) return;
  GameObject& other = collision.gameObject();
  if (other.layer() == Layers::NameToLayer("Wall")) return;
  Rigidbody* own = GetRigidbody();
  if (!own || !own->isKinematic()) return;  // only a gun still held in a hand strikes
  CatchableObj* catchable = GameDataManager::GetCatchableObj(&other);
  if (!catchable) return;
  // Slow contact does no harm. The factor scales the shared threshold for this gun: 0.5 lets it
  // strike at half the usual speed.
  if (glm::length(own->velocity()) < GameDataManager::GetKillShockStrength() * _killShockStrengthFactor) return;
  // The parent object is broken as well as the part that was struck, if it is catchable itself.
  if (GameObject* parent = catchable->GetParent())
    if (CatchableObj* parentCatchable = GameDataManager::GetCatchableObj(parent)) parentCatchable->OnBreak();
  if (Rigidbody* rb = catchable->GetRigidbody()) rb->SetVelocity(5.0f * own->velocity());
  catchable->OnDamage(1);
  if (HumanChild* part = catchable->TryGetHumanChild(); part && collision.contactCount() > 0)
    part->SetImpactPos(collision.GetContact(0).point);
}

std::vector<std::string> EnemyGun::ConfigurationFaults() const {
  std::vector<std::string> faults;
  if (!_shotPos) faults.emplace_back("_shotPos: no muzzle; the gun cannot fire");
  if (!_bulletTemplate) faults.emplace_back("_bulletTemplate: not set; the gun cannot fire");
  // The component lookup covers a gun whose _rigidbody field is empty but whose object has a body.
  if (!_rigidbody && !const_cast<EnemyGun*>(this)->gameObject().GetComponent<Rigidbody>())
    faults.emplace_back("_rigidbody: the gun has no rigid body");
  return faults;
}

}  // namespace wf
