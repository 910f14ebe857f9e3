// EnemyGunBurret: a gunman's bullet. Homes on the player with a lead until it is close, hits the
// player (an attack hit), or stalls into a falling, catchable projectile when it meets scenery or
// the web; a stalled bullet flung into an enemy hurts it. Owns its homing state and lifetime.
#pragma once
#include <glm/gtc/quaternion.hpp>

#include "bodies/CatchableObj.h"
#include "platform/tween/TweenHandle.h"

namespace wf {

class ChildTrigger;

class EnemyGunBurret : public CatchableObj {
  WF_COMPONENT(EnemyGunBurret)
 public:
  // Within this distance of its aim point the bullet stops steering.
  static constexpr float HOMING_END_DISTANCE = 1.0f;

  void SetUp(const glm::vec3& pos, const glm::vec3& spd, Transform* parent, const glm::quat& ang, float duration,
             Transform* target, float targetForward);
  void Stall(float multiVelocity);
  glm::vec3 LinePrediction(const glm::vec3& shotPosition, const glm::vec3& targetPosition,
                           const glm::vec3& targetPrePosition, float bulletSpeed) const;
  static float PlusMin(float a, float b);

  bool IsHoming() const { return _target.Get() != nullptr; }
  bool IsStalled() const { return _isStalled; }
  float Speed() const { return _spd; }

 protected:
  void StartUnique() override;
  void FixedUpdateUnique() override;
  void OnCatchUnique() override;

 private:
  void OnPlayerColliderHit(const Collision& collision);
  void OnEnemyColliderHit(const Collision& collision);

  Ref<ChildTrigger> _playerCollider;
  Ref<ChildTrigger> _enemyCollider;
  Ref<Transform> _target;
  glm::vec3 _targetPrePos{0.0f};
  float _spd = 0;
  float _targetForward = 0;
  bool _isStalled = false;
  TweenHandle _lifeTime;
};

}  // namespace wf
