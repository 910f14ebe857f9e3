// SkyCannon: the sky cannon's whole behaviour, shared by the cannon gimmick and the stage that
// carries one of its own. The first enemy touching the mouth is swallowed, the body squashes and
// stretches, and the enemy is fired off riding an invisible ball; it stays on the ball (the
// cannon does not break it). While a shot is under way the mouth is ignored; a non-enemy that
// touches it first jams the cannon for good. Held by value in its owner, which describes the
// fields and says how the enemy's base is put on the ball.
#pragma once
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "bodies/ChildTrigger.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleEffect.h"
#include "platform/scene/Reflection.h"
#include "platform/tween/SequenceHandle.h"

namespace wf {

class Behaviour;
class GameObject;
class Human;
class Transform;
struct Collision;

class SkyCannon {
 public:
  // Puts the enemy's base at the ball's position when it is fired.
  using PlaceBase = void (*)(Human& enemy, const glm::vec3& position);

  template <class T>
  static void Describe(ComponentFields<T>& f, SkyCannon T::*part) {
    f.RequiredField("_cannnonBody", part, &SkyCannon::_cannnonBody)
        .RequiredField("_childTrigger", part, &SkyCannon::_childTrigger)
        .Field("_standbyDuration", part, &SkyCannon::_standbyDuration)
        .Field("_waitDuration", part, &SkyCannon::_waitDuration)
        .Field("_shotDuration", part, &SkyCannon::_shotDuration)
        .Field("_effectShot", part, &SkyCannon::_effectShot)
        .Field("_shotVelocity", part, &SkyCannon::_shotVelocity)
        .Field("_collisions", part, &SkyCannon::_collisions)
        .RequiredField("_dymmyCanonBall", part, &SkyCannon::_dymmyCanonBall)
        .RequiredField("_dymmyCanonBallStartPos", part, &SkyCannon::_dymmyCanonBallStartPos)
        .Field("_soundCannonShot", part, &SkyCannon::_soundCannonShot)
        .Field("_soundCannonMove", part, &SkyCannon::_soundCannonMove);
  }

  // Reads the body's scale, listens to the mouth and puts the ball away. With a reference
  // missing it writes one line naming `kind`, the object and the field, and stays broken.
  void Wire(Behaviour& owner, const char* kind, PlaceBase placeBase);
  void Kill() { _sequence.Kill(); }

  bool IsShot() const { return _isShot; }
  const SequenceHandle& sequence() const { return _sequence; }
  // "broken" (not wired), "jammed", "firing" or "armed".
  std::string StateName() const;
  Transform* Mouth() const;

  // Configuration (level data).
  Ref<Transform> _cannnonBody;
  Ref<ChildTrigger> _childTrigger;
  float _standbyDuration = 0.5f, _waitDuration = 0.3f, _shotDuration = 0.2f;
  Ref<ParticleEffect> _effectShot;
  glm::vec3 _shotVelocity{0, 10, 10};
  std::vector<Ref<GameObject>> _collisions;
  Ref<Rigidbody> _dymmyCanonBall;
  Ref<Transform> _dymmyCanonBallStartPos;
  Ref<AudioSource> _soundCannonShot, _soundCannonMove;

 private:
  void TryShotCannon(const Collision& collision);
  void Shot(Human& enemy);

  Ref<Behaviour> _owner;
  PlaceBase _placeBase = nullptr;
  bool _isShot = false;
  SequenceHandle _sequence;
  float _cannnonBodyDefaultScale = 1;
  bool _isJammed = false;  // a non-enemy came first: the cannon never fires again
  bool _isWired = false;
};

}  // namespace wf
