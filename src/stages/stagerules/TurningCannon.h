// TurningCannon: the shared body of the turning-cannon stages. An enemy that touches the mouth is
// taken in, the cannon turns to its aim, fires the enemy off on an invisible ball, lets go of it
// half a second later with the ball's speed and breaks it (the stage counts one target fewer),
// then turns back and is ready again. The aim comes from the member.
#pragma once
#include <vector>

#include "bodies/ChildTrigger.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleEffect.h"
#include "platform/tween/SequenceHandle.h"
#include "stages/StageSubManager.h"

namespace wf {

class Human;
struct Collision;

class TurningCannon : public StageSubManager {
  WF_COMPONENT(TurningCannon)

 public:
  static constexpr float RELEASE_AFTER = 0.5f;
  bool IsShot() const { return _isShot; }

 protected:
  TurningCannon() = default;
  // The local Euler angles the cannon turns to before it fires.
  virtual glm::vec3 Aim() const = 0;

  void InitializeUnique() override;
  void OnDisableUnique() override { _sequence.Kill(); }

 private:
  void TryShotCannon(const Collision& collision);
  void Shot(Human& enemy);
  void Release(Human& enemy);
  void StopMove();

  Ref<Transform> _cannnonBody;
  Ref<ChildTrigger> _childTrigger;
  float _rollDuration = 0.6f;
  float _shotDuration = 0.3f;
  Ref<ParticleEffect> _effectShot;
  float _frontVelocity = 12;
  float _upVelocity = 4;
  std::vector<Ref<GameObject>> _collisions;
  Ref<Rigidbody> _dymmyCanonBall;
  Ref<Transform> _dymmyCanonBallStartPos;
  Ref<AudioSource> _soundCannonShot;
  Ref<AudioSource> _soundCannonMove;
  Ref<AudioSource> _soundCannonMove2;

 protected:
  bool _isShot = false;
  SequenceHandle _sequence;

 private:
  Ref<Rigidbody> _waist;  // the enemy's waist body, kinematic while inside
};

}  // namespace wf
