/*
 * Builds a whole shot as one tween sequence at the moment of the touch, so turning, firing,
 * letting go and turning back follow each other without a per-frame update. The touch handler
 * first takes the enemy in, freezes its waist body and hides it; later steps bring it back, hang
 * it on the ball and at last free it. The steps share _isShot, which shuts out further touches,
 * and _waist, which carries the frozen body from the touch to the release.
 */
#include "stages/stagerules/TurningCannon.h"

#include "bodies/Human.h"
#include "bodies/HumanChild.h"
#include "foundation/GameDataManager.h"
#include "platform/physics/Collision.h"
#include "platform/scene/World.h"
#include "platform/tween/TweenScheduler.h"
#include "stages/gimmicks/GimmickSupport.h"

namespace wf {

void TurningCannon::Describe(ComponentFields<TurningCannon>& f) {
  f.Inherit<StageSubManager>()
      .RequiredField("_cannnonBody", &TurningCannon::_cannnonBody)
      .RequiredField("_childTrigger", &TurningCannon::_childTrigger)
      .Field("_rollDuration", &TurningCannon::_rollDuration)
      .Field("_shotDuration", &TurningCannon::_shotDuration)
      .Field("_effectShot", &TurningCannon::_effectShot)
      .Field("_frontVelocity", &TurningCannon::_frontVelocity)
      .Field("_upVelocity", &TurningCannon::_upVelocity)
      .Field("_collisions", &TurningCannon::_collisions)
      .RequiredField("_dymmyCanonBall", &TurningCannon::_dymmyCanonBall)
      .RequiredField("_dymmyCanonBallStartPos", &TurningCannon::_dymmyCanonBallStartPos)
      .Field("_soundCannonShot", &TurningCannon::_soundCannonShot)
      .Field("_soundCannonMove", &TurningCannon::_soundCannonMove)
      .Field("_soundCannonMove2", &TurningCannon::_soundCannonMove2);
}

void TurningCannon::InitializeUnique() {
  if (ChildTrigger* t = _childTrigger.Get())
    t->AddCallbackOnCollisionEnter(this, [this](const Collision& c) { TryShotCannon(c); });
  // The ball is active only between Shot and Release, so it starts switched off.
  if (Rigidbody* ball = _dymmyCanonBall.Get()) ball->gameObject().SetActive(false);
}

void TurningCannon::StopMove() {
  if (AudioSource* move = _soundCannonMove.Get()) move->Stop();
}

void TurningCannon::TryShotCannon(const Collision& collision) {
  if (_isShot) return;
  _isShot = true;  // a touch by anything but an enemy leaves it set: the cannon is jammed
  CatchableObj* c = GameDataManager::GetCatchableObj(&collision.gameObject());
  HumanChild* part = c ? c->TryGetHumanChild() : nullptr;
  Human* enemy = part ? part->Gethuman() : nullptr;
  if (!enemy) return;
  // The grip is let go on the whole body and on the touched part before the enemy is frozen and
  // hidden, so nothing goes on holding it inside the cannon.
  if (enemy->IsCatch()) enemy->OnRelease();
  if (part->IsCatch()) part->OnRelease();
  if (HumanChild* waist = enemy->GetParts(HumanParts::waist))
    if (Rigidbody* rb = waist->GetRigidbody()) {
      // Only the waist body is made kinematic. It is remembered here because Release has to undo
      // that later.
      rb->SetVelocity(glm::vec3(0));
      rb->SetIsKinematic(true);
      rb->SetUseGravity(false);
      _waist = Ref<Rigidbody>(rb);
    }
  enemy->gameObject().SetActive(false);
  const bool sound = gimmick::EffectOn();
  if (sound) gimmick::PlayClipOnce(_soundCannonMove.Get());

  auto* tweens = world().GetSystem<TweenScheduler>();
  if (!tweens || !_cannnonBody) return;
  Ref<Object> self(this);
  // The steps run long after this call, so they hold the enemy by reference and test it again; if
  // it is gone by then, firing and release are skipped and the cannon still turns back.
  Ref<Human> held(enemy);
  _sequence.Kill();
  // With the default times the turn ends at 0.6 s, Shot runs at 0.9, Release at 1.4, the
  // _collisions objects return at 1.7, the turn back starts at 2.7 and the cannon is ready at 3.3.
  _sequence = tweens->Sequence();
  if (sound)
    _sequence.AppendCallback(self, [this, tweens, self] {
      gimmick::PlayClipOnce(_soundCannonMove.Get());
      // The second sound starts 0.1 s before the turn ends, at 0.5 s for a 0.6 s turn; the clamp
      // keeps the delay from going negative for turns shorter than 0.1 s.
      tweens->DelayedCall(std::max(0.0f, _rollDuration - 0.1f), self,
                          [this] { gimmick::PlayClipOnce(_soundCannonMove2.Get()); });
    });
  _sequence
      .Append(tweens->LocalRotate(_cannnonBody, Aim(), _rollDuration)
                  .SetEase(Ease::InOutBack)
                  .OnComplete(self, [this] { StopMove(); }))
      .AppendInterval(_shotDuration)
      .AppendCallback(self,
                      [this, held] {
                        if (Human* h = held.Get()) Shot(*h);
                      })
      .AppendInterval(RELEASE_AFTER)
      .AppendCallback(self,
                      [this, held] {
                        if (Human* h = held.Get()) Release(*h);
                      })
      .AppendInterval(0.3f)
      .AppendCallback(self,
                      [this] {
                        for (Ref<GameObject>& o : _collisions)
                          if (GameObject* g = o.Get()) g->SetActive(true);
                      })
      .AppendInterval(1.0f);
  if (sound) _sequence.AppendCallback(self, [this] { gimmick::PlayClipOnce(_soundCannonMove.Get()); });
  // The rest pose is fixed here and does not depend on Aim(). _isShot is cleared only after this
  // turn, so touches during the whole cycle are ignored.
  _sequence
      .Append(tweens->LocalRotate(_cannnonBody, {0, 90, -90}, _rollDuration)
                  .SetEase(Ease::InOutBack)
                  .OnComplete(self, [this] { StopMove(); }))
      .AppendCallback(self, [this] { _isShot = false; });
}

void TurningCannon::Shot(Human& enemy) {
  Transform* start = _dymmyCanonBallStartPos.Get();
  Rigidbody* ball = _dymmyCanonBall.Get();
  if (!start || !ball) return;
  if (ParticleEffect* effect = _effectShot.Get()) effect->Play();
  // The start point leaves its old parent for the stage, and the ball then takes its exact pose
  // through a zero local position and rotation. That rotation decides the direction of the shot
  // below.
  start->SetParent(GameDataManager::GetStageTransform(), true);
  enemy.gameObject().SetActive(true);
  ball->gameObject().SetActive(true);
  ball->transform().SetParent(start, true);
  ball->transform().SetLocalPosition(glm::vec3(0));
  ball->transform().SetLocalEulerAngles(glm::vec3(0));
  if (HumanChild* waist = enemy.GetParts(HumanParts::waist))
    ball->gameObject().SetLayer(waist->gameObject().layer());
  enemy.transform().SetParent(&ball->transform(), true);
  enemy.transform().SetLocalPosition(glm::vec3(0));
  if (Transform* base = enemy.GetBasePos()) base->SetPosition(ball->transform().position());
  // Every part loses its speed and gravity, so the enemy is carried by the ball and does not sag
  // away from it in flight.
  enemy.PartsActiion([](HumanChild& p) {
    if (Rigidbody* rb = p.GetRigidbody()) {
      rb->SetVelocity(glm::vec3(0));
      rb->SetUseGravity(false);
    }
  });
  if (Rigidbody* rb = enemy.GetRigidbody()) {
    rb->SetUseGravity(false);
    rb->SetVelocity(glm::vec3(0));
  }
  const Transform& b = ball->transform();
  // The velocity follows the ball's own axes: with the defaults 12 forward and 4 up, the starting
  // speed is about 12.6.
  ball->SetVelocity(b.forward() * _frontVelocity + b.up() * _upVelocity);
  for (Ref<GameObject>& o : _collisions)
    if (GameObject* g = o.Get()) g->SetActive(false);
  if (gimmick::EffectOn()) gimmick::PlayClipOnce(_soundCannonShot.Get());
}

void TurningCannon::Release(Human& enemy) {
  Rigidbody* ball = _dymmyCanonBall.Get();
  const glm::vec3 v = ball ? ball->velocity() : glm::vec3(0);
  // The enemy must leave the ball before the ball is switched off below, or it would become
  // inactive together with its parent.
  enemy.transform().SetParent(GameDataManager::GetStageTransform(), true);
  enemy.PartsActiion([v](HumanChild& p) {
    if (Rigidbody* rb = p.GetRigidbody()) {
      rb->SetVelocity(v);
      rb->SetUseGravity(true);
    }
  });
  if (Rigidbody* rb = enemy.GetRigidbody()) {
    rb->SetUseGravity(true);
    rb->SetVelocity(v);
    rb->SetIsKinematic(false);
  }
  if (Rigidbody* waist = _waist.Get()) waist->SetIsKinematic(false);
  if (ball) ball->gameObject().SetActive(false);
  enemy.OnBreak();
}

}  // namespace wf
