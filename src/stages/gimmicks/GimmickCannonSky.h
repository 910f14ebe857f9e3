// GimmickCannonSky: a cannon that swallows the first enemy touching its mouth, winds up (its
// body squashes and stretches), and fires the enemy off riding an invisible ball. While a shot
// is under way it ignores the mouth; a non-enemy that touches the mouth first jams it for good.
// Owns its shot sequence.
#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "foundation/IInitializer.h"
#include "foundation/InterfaceReference.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Reflection.h"
#include "platform/tween/SequenceHandle.h"
#include "stages/gimmicks/GimmickState.h"

namespace wf {

class ChildTrigger;
class ParticleEffect;
class Rigidbody;
class AudioSource;
class Human;

class GimmickCannonSky : public Behaviour, public GimmickState {
  WF_COMPONENT(GimmickCannonSky)
 public:
  const char* GimmickKind() const override { return "GimmickCannonSky"; }
  std::string GimmickStateName() const override;
  Transform* GimmickTransform() override;
  bool IsShot() const { return _isShot; }
  // The mouth the bot aims enemies at.
  Transform* MouthTransform() const;

  void Initialize();

 protected:
  void Awake() override;
  void Start() override;
  void OnDisable() override;

 private:
  void TryShotCannon(const Collision& collision);
  void Shot(Human& enemy);
  bool HasEverything() const;

  InterfaceReference<IInitializer> _iInitializer;
  Ref<Transform> _cannnonBody;
  Ref<ChildTrigger> _childTrigger;
  float _standbyDuration = 0.5f, _waitDuration = 0.3f, _shotDuration = 0.2f;
  Ref<ParticleEffect> _effectShot;
  glm::vec3 _shotVelocity{0, 10, 10};
  std::vector<Ref<GameObject>> _collisions;
  Ref<Rigidbody> _dymmyCanonBall;
  Ref<Transform> _dymmyCanonBallStartPos;
  Ref<AudioSource> _soundCannonShot, _soundCannonMove;
  bool _isShot = false;
  SequenceHandle _sequence;
  float _cannnonBodyDefaultScale = 1;
  bool _isInitialize = false;
  bool _isJammed = false;  // a non-enemy came first: the cannon never fires again
  bool _isWired = false;
};

}  // namespace wf
