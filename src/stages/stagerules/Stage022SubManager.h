// Stage022SubManager: a switch cannon. The first catchable (or the rope of a missed shot) to
// enter the switch presses it, once: the switch shows its on material and sinks, the cannon turns
// to its aim, waits, and fires its ball from the muzzle point.
#pragma once
#include "bodies/ChildTrigger.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleEffect.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Reflection.h"
#include "platform/tween/Ease.h"
#include "platform/tween/SequenceHandle.h"

namespace wf {

class Collider;
class Drawable;
class GameStage;

class Stage022SubManager : public Behaviour {
  WF_COMPONENT(Stage022SubManager)

 public:
  void Initialize();
  bool IsShot() const { return _isShot; }

 protected:
  void Awake() override;
  void OnDisable() override { _sequence.Kill(); }

 private:
  void OnSwitch(Collider& other);
  void Fire();

  Ref<GameStage> _stage;
  Ref<ChildTrigger> _switchTrigger;
  Ref<Drawable> _switchRenderer;
  MaterialRef _onSwitchMaterial;
  Ref<ParticleEffect> _showEffect;
  Ref<Rigidbody> _shotBall;
  float _frontVelocity = 12;
  float _upVelocity = 0;
  Ref<Transform> _shotPos;
  float _moveY = 0.5f;
  Ref<Transform> _cannnonBody;
  Ease _cannnonMoveEase = Ease::InOutQuad;
  float _cannonMoveduration = 0.6f;
  float _cannonShotStandbyDuration = 0.3f;
  float _angle = 0;
  Ref<AudioSource> _soundCannonShot;
  Ref<AudioSource> _soundCannonMove;
  Ref<AudioSource> _soundCannonMove2;
  Ref<AudioSource> _soundSwitchOn;
  bool _isInitialize = false;
  bool _isShot = false;
  SequenceHandle _sequence;
};

}  // namespace wf
