/*
 * Runs a one-shot chain from switch to cannon ball. Awake leaves the setup to the stage's
 * initialise step, where Initialize parks the ball and hooks OnSwitch to the trigger. OnSwitch
 * filters what may press, changes the switch's look, and builds a timed sequence that turns the
 * cannon and ends in Fire. The _isShot flag lets one press through, and _sequence holds the
 * timeline so that disabling the component stops it.
 */
#include "stages/stagerules/Stage022SubManager.h"

#include <algorithm>

#include "foundation/GameDataManager.h"
#include "platform/physics/Collider.h"
#include "platform/render/Drawable.h"
#include "platform/scene/World.h"
#include "platform/tween/TweenScheduler.h"
#include "stages/GameStage.h"
#include "stages/gimmicks/GimmickSupport.h"

namespace wf {

WF_REGISTER_COMPONENT(Stage022SubManager)

void Stage022SubManager::Describe(ComponentFields<Stage022SubManager>& f) {
  f.RequiredField("_stage", &Stage022SubManager::_stage)
      .RequiredField("_switchTrigger", &Stage022SubManager::_switchTrigger)
      .Field("_switchRenderer", &Stage022SubManager::_switchRenderer)
      .Field("_onSwitchMaterial", &Stage022SubManager::_onSwitchMaterial)
      .Field("_showEffect", &Stage022SubManager::_showEffect)
      .RequiredField("_shotBall", &Stage022SubManager::_shotBall)
      .Field("_frontVelocity", &Stage022SubManager::_frontVelocity)
      .Field("_upVelocity", &Stage022SubManager::_upVelocity)
      .RequiredField("_shotPos", &Stage022SubManager::_shotPos)
      .Field("_moveY", &Stage022SubManager::_moveY)
      .RequiredField("_cannnonBody", &Stage022SubManager::_cannnonBody)
      .Field("_cannnonMoveEase", &Stage022SubManager::_cannnonMoveEase)
      .Field("_cannonMoveduration", &Stage022SubManager::_cannonMoveduration)
      .Field("_cannonShotStandbyDuration", &Stage022SubManager::_cannonShotStandbyDuration)
      .Field("_angle", &Stage022SubManager::_angle)
      .Field("_soundCannonShot", &Stage022SubManager::_soundCannonShot)
      .Field("_soundCannonMove", &Stage022SubManager::_soundCannonMove)
      .Field("_soundCannonMove2", &Stage022SubManager::_soundCannonMove2)
      .Field("_soundSwitchOn", &Stage022SubManager::_soundSwitchOn);
}

void Stage022SubManager::Awake() {
  if (GameStage* s = _stage.Get())
    s->AddOnInitialize(this, [this] { Initialize(); });
  else
    gimmick::LogMissing("Stage022SubManager", gameObject(), "_stage");
}

void Stage022SubManager::Initialize() {
  if (_isInitialize) return;
  _isInitialize = true;
  if (Rigidbody* ball = _shotBall.Get()) {
    // Parks the ball: without physics or gravity, and inactive, it stays out of play until Fire
    // undoes these settings.
    ball->SetIsKinematic(true);
    ball->SetUseGravity(false);
    ball->SetVelocity(glm::vec3(0));
    ball->gameObject().SetActive(false);
  }
  if (ChildTrigger* t = _switchTrigger.Get())
    t->AddCallbackOnTriggerEnter(this, [this](Collider& other) { OnSwitch(other); });
}

void Stage022SubManager::OnSwitch(Collider& other) {
  // Later entries, including further parts of the same body, must not restart the sequence.
  if (_isShot) return;
  GameObject* key = &other.gameObject();
  if (Rigidbody* body = other.attachedRigidbody()) key = &body->gameObject();
  // Tries the rigidbody's object first and then the collider's own, since either may be the
  // registered one.
  const bool catchable = GameDataManager::GetCatchableObj(key) ||
                         GameDataManager::GetCatchableObj(&other.gameObject());
  // A missed shot's rope presses the switch too.
  if (!catchable && !gimmick::IsOnLayer(other.gameObject(), "MissWeb")) return;
  if (Drawable* r = _switchRenderer.Get(); r && _onSwitchMaterial) r->SetSharedMaterial(_onSwitchMaterial);
  if (ChildTrigger* t = _switchTrigger.Get()) {
    // Sinks the trigger object itself, by 0.5 with the default _moveY.
    glm::vec3 p = t->transform().position();
    t->transform().SetPosition({p.x, p.y - _moveY, p.z});
  }
  // Read once for the switch and turning sounds; Fire asks again for the shot.
  const bool sound = gimmick::EffectOn();
  if (sound) gimmick::PlayClipOnce(_soundSwitchOn.Get());
  // Set before the scheduler is looked up, so the press counts even if no sequence can be built.
  _isShot = true;
  auto* tweens = world().GetSystem<TweenScheduler>();
  if (!tweens) return;
  Ref<Object> self(this);
  _sequence.Kill();
  _sequence = tweens->Sequence();
  // With the defaults the turn starts 0.2 s after the press and lasts 0.6 s, then comes a wait of
  // 0.3 s, so the shot falls at 1.1 s. Without a cannon body the turn drops out and the shot falls
  // at 0.5 s.
  _sequence.AppendInterval(0.2f);
  if (sound)
    _sequence.AppendCallback(self, [this, tweens, self] {
      gimmick::PlayClipOnce(_soundCannonMove.Get());
      // Starts the second sound 0.1 s before the turn ends: 0.6 - 0.1 = 0.5 s after the first one.
      // The max keeps the delay from going negative when the turn is shorter than 0.1 s.
      tweens->DelayedCall(std::max(0.0f, _cannonMoveduration - 0.1f), self,
                          [this] { gimmick::PlayClipOnce(_soundCannonMove2.Get()); });
    });
  if (_cannnonBody)
    _sequence.Append(tweens->LocalRotate(_cannnonBody, {_angle, 0, 0}, _cannonMoveduration)
                         .SetEase(_cannnonMoveEase)
                         .OnComplete(self, [this] {
                           // Cuts the first turning sound if it outlasts the turn.
                           if (AudioSource* move = _soundCannonMove.Get()) move->Stop();
                         }));
  _sequence.AppendInterval(_cannonShotStandbyDuration).AppendCallback(self, [this] { Fire(); });
}

void Stage022SubManager::Fire() {
  Rigidbody* ball = _shotBall.Get();
  Transform* at = _shotPos.Get();
  // Comes before the check below, so the effect plays even when the ball or the muzzle point is
  // missing.
  if (ParticleEffect* effect = _showEffect.Get()) effect->Play();
  if (!ball || !at) return;
  ball->gameObject().SetActive(true);
  // The ball has to be under physics again before it is given a velocity.
  ball->SetIsKinematic(false);
  ball->SetUseGravity(true);
  ball->transform().SetPosition(at->position());
  // The rotation must be set before the velocity, which is worked out from the ball's own forward
  // and up axes.
  ball->transform().SetEulerAngles(at->eulerAngles());
  const Transform& b = ball->transform();
  // With the defaults, 12 forward and 0 up, the ball leaves straight along the muzzle's forward
  // axis.
  ball->SetVelocity(b.forward() * _frontVelocity + b.up() * _upVelocity);
  if (gimmick::EffectOn()) gimmick::PlayClipOnce(_soundCannonShot.Get());
}

}  // namespace wf
