// HumanActiveActionGunShot: a gunman turns toward the player's bullet target point (optionally
// leading the shot), points its gun there and, a delay after it first aimed, keeps the gun
// firing. Taking the gun away (or the gunman) ends the shooting for good.
#pragma once
#include <glm/glm.hpp>

#include "enemies/HumanActiveAction.h"

namespace wf {

class EnemyGun;

class HumanActiveActionGunShot : public HumanActiveAction {
  WF_COMPONENT(HumanActiveActionGunShot)
 public:
  static constexpr float addY = 0.1f;

  void IniiializeUnique() override;
  void StartActiveActionUnique() override {}
  void FixedUpdateActiveActionUnique() override;

  glm::vec3 LinePrediction(const glm::vec3& shotPosition, const glm::vec3& targetPosition,
                           const glm::vec3& targetPrePosition, float bulletSpeed) const;
  static float PlusMin(float a, float b);
  std::vector<std::string> ConfigurationFaults() const override;

  bool IsHaveGun() const { return _isHaveGun; }
  float ShotWait() const { return _shotWait; }
  EnemyGun* GetGun() const;

 private:
  void OnHumanInitialize();
  glm::vec3 AimPoint() const;

  Ref<EnemyGun> _enemyGun;
  float _shotDelay = 0.7f;
  float _targetForward = 0;
  bool _isAim = true;
  bool _isLeadShooting = false;
  AssetRef<AnimatorController> _gunDroopAnimation;
  Ref<Transform> _lookTarget;
  glm::vec3 _targetPrePos{0.0f};
  float _shotWait = 0;
  bool _isHaveGun = true;
};

}  // namespace wf
