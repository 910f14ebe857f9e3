// EnemyGun: the gun a gunman holds. Fires homing bullets at its own interval once told to, can
// be caught by the web (which disarms and staggers its owner) and, while still held kinematic in
// a hand, hurts what it strikes. Owns its ammunition and firing state.
#pragma once
#include <string>
#include <vector>

#include "bodies/CatchableObj.h"
#include "platform/scene/Assets.h"

namespace wf {

class Human;
class ParticleEffect;

class EnemyGun : public CatchableObj {
  WF_COMPONENT(EnemyGun)
 public:
  void ShotStart() { _isShot = true; }
  void SetBurretParent(Transform* burretParent) { _burretParent = Ref<Transform>(burretParent); }
  glm::vec3 GetShotPos() const;
  float GetShotSpd() const { return _shotSpd; }
  void SetHuman(Human* human);
  void SetTarget(Transform* target, float targetForward);

  // Configuration faults a designer can fix, as "field: message" lines (empty when sound).
  std::vector<std::string> ConfigurationFaults() const;

  bool IsShot() const { return _isShot; }
  bool HaveHuman() const { return _haveHuman; }
  int ShotNum() const { return _shotNum; }
  Human* GetHuman() const;
  Transform* GetBurretParent() const { return _burretParent.Get(); }

  void OnCollisionEnter(const Collision& collision) override;

 protected:
  void StartUnique() override;
  void UpdateUnique() override;
  void OnCatchUnique() override;
  void OnReleaseUnique() override {}

 private:
  void Shot();
  // Off the owner: under its stage root, falling.
  void Drop();

  AssetRef<Prefab> _bulletTemplate;
  Ref<Transform> _shotPos;
  float _bulletDuration = 5;
  float _shotSpd = 5;
  float _shotInterval = 0.7f;
  int _shotNum = -1;
  Ref<ParticleEffect> _effectShot;
  float _killShockStrengthFactor = 1;
  float _shotWait = 0;
  bool _isBurretInfinity = false;
  bool _isShot = false;
  Ref<Transform> _burretParent;
  Ref<Human> _human;
  Ref<Transform> _target;
  float _targetForward = 0;
  bool _haveHuman = false;
};

}  // namespace wf
