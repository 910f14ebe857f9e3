/*
 * Turns a touch on the mouth into a timed shot. Wire must succeed first, since it hooks the
 * mouth's collision callback to TryShotCannon. That call takes the enemy out of play and builds
 * one tween sequence, which squashes the body, calls Shot to launch the enemy on the ball, then
 * gives back gravity, the switched-off objects and finally the armed state. The _isShot latch
 * spans all of it, so touches in between are dropped.
 */
#include "stages/gimmicks/SkyCannon.h"

#include "bodies/ChildTrigger.h"
#include "bodies/Human.h"
#include "bodies/HumanChild.h"
#include "foundation/GameDataManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleEffect.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/World.h"
#include "platform/tween/TweenScheduler.h"
#include "stages/gimmicks/GimmickSupport.h"

namespace wf {

std::string SkyCannon::StateName() const {
  if (!_isWired) return "broken";
  // Tested before _isShot because a jam leaves that flag set too; the other way round a jammed
  // cannon would report "firing".
  if (_isJammed) return "jammed";
  return _isShot ? "firing" : "armed";
}

Transform* SkyCannon::Mouth() const {
  ChildTrigger* t = _childTrigger.Get();
  return t ? &t->transform() : nullptr;
}

void SkyCannon::Wire(Behaviour& owner, const char* kind, PlaceBase placeBase) {
  const char* missing = !_cannnonBody              ? "_cannnonBody"
                        : !_childTrigger           ? "_childTrigger"
                        : !_dymmyCanonBall         ? "_dymmyCanonBall"
                        : !_dymmyCanonBallStartPos ? "_dymmyCanonBallStartPos"
                                                   : nullptr;
  // Only the first missing reference is named. Returning here leaves the mouth without a callback,
  // so the cannon can't be set off.
  if (missing) {
    gimmick::LogMissing(kind, owner.gameObject(), missing);
    return;
  }
  _owner = Ref<Behaviour>(&owner);
  _placeBase = placeBase;
  _isWired = true;
  // Only x is read, and every later scale is built from it, so the body is taken to be uniformly
  // scaled. With x = 2 the standby pose is (1.6, 2.6, 2).
  _cannnonBodyDefaultScale = _cannnonBody->localScale().x;
  _childTrigger->AddCallbackOnCollisionEnter(&owner, [this](const Collision& c) { TryShotCannon(c); });
  _dymmyCanonBall->gameObject().SetActive(false);
}

void SkyCannon::TryShotCannon(const Collision& collision) {
  Behaviour* owner = _owner.Get();
  if (!owner || _isShot) return;
  // Latched before the toucher is identified, so another body part of the same enemy touching the
  // mouth can't start a second shot.
  _isShot = true;
  CatchableObj* c = GameDataManager::GetCatchableObj(&collision.gameObject());
  HumanChild* part = c ? c->TryGetHumanChild() : nullptr;
  Human* enemy = part ? part->Gethuman() : nullptr;
  if (!enemy) {
    _isJammed = true;  // _isShot stays set: nothing clears it again
    return;
  }
  enemy->OnRelease();
  part->OnRelease();
  if (HumanChild* waist = enemy->GetParts(HumanParts::waist)) {
    if (Rigidbody* rb = waist->GetRigidbody()) {
      rb->SetVelocity(glm::vec3(0.0f));
      // Nothing in this class makes the waist dynamic again, so the gravity switched on late in
      // the sequence doesn't pull it while it stays kinematic.
      rb->SetIsKinematic(true);
      rb->SetUseGravity(false);
    }
  }
  enemy->gameObject().SetActive(false);  // held inside the cannon

  auto* tweens = owner->world().GetSystem<TweenScheduler>();
  if (!tweens) return;
  const float b = _cannnonBodyDefaultScale;
  Ref<Transform> body = _cannnonBody;
  // The callbacks run much later, so they hold a Ref and look the enemy up again, skipping their
  // work if it is gone.
  Ref<Human> held(enemy);
  Ref<Object> self(owner);
  _sequence.Kill();
  _sequence = tweens->Sequence();
  if (gimmick::EffectOn())
    _sequence.AppendCallback(self, [this] { gimmick::PlayClipOnce(_soundCannonMove.Get()); });
  // With the default durations Shot runs at 0.5 + 0.3 + 0.2 = 1.0 s. Gravity returns at 1.52 s
  // (0.02 + 0.2 + 0.3 later), the objects in _collisions at 2.02 s, and the mouth is armed again
  // at 3.02 s.
  _sequence.Append(tweens->Scale(body, {0.8f * b, 1.3f * b, b}, _standbyDuration).SetEase(Ease::InBack))
      .Append(tweens->Scale(body, {0.6f * b, 1.5f * b, b}, _waitDuration).SetEase(Ease::OutQuad))
      .AppendCallback(self,
                      [this] {
                        if (AudioSource* move = _soundCannonMove.Get()) move->Stop();
                      })
      .Append(tweens->Scale(body, {b, b, b}, _shotDuration).SetEase(Ease::InBack))
      .AppendCallback(self,
                      [this, held] {
                        if (Human* h = held.Get()) Shot(*h);
                      })
      .Append(tweens->Scale(body, {1.4f * b, 0.6f * b, b}, 0.1f * _shotDuration).SetEase(Ease::OutQuad))
      .Append(tweens->Scale(body, {b, b, b}, 0.2f).SetEase(Ease::InQuad))
      .AppendInterval(0.3f)
      .AppendCallback(self,
                      [held] {
                        if (Human* h = held.Get())
                          h->PartsActiion([](HumanChild& p) {
                            if (Rigidbody* rb = p.GetRigidbody()) rb->SetUseGravity(true);
                          });
                      })
      .AppendInterval(0.5f)
      .AppendCallback(self,
                      [this] {
                        for (Ref<GameObject>& o : _collisions)
                          if (GameObject* g = o.Get()) g->SetActive(true);
                      })
      .AppendInterval(1.0f)
      .AppendCallback(self, [this] { _isShot = false; });
}

void SkyCannon::Shot(Human& enemy) {
  Transform* start = _dymmyCanonBallStartPos.Get();
  Rigidbody* ball = _dymmyCanonBall.Get();
  if (!start || !ball) return;
  // From here the start point stays put while the body scales.
  start->SetParent(GameDataManager::GetStageTransform(), true);
  if (ParticleEffect* effect = _effectShot.Get()) effect->Play();
  enemy.gameObject().SetActive(true);
  ball->gameObject().SetActive(true);
  ball->transform().SetParent(start, true);
  if (HumanChild* waist = enemy.GetParts(HumanParts::waist))
    ball->gameObject().SetLayer(waist->gameObject().layer());
  // Parenting kept the ball's world pose, so zeroing the local position is what brings it back to
  // the start point for each shot.
  ball->transform().SetLocalPosition(glm::vec3(0.0f));
  enemy.transform().SetParent(&ball->transform(), true);
  enemy.transform().SetLocalPosition(glm::vec3(0.0f));
  if (_placeBase) _placeBase(enemy, ball->transform().position());
  // Clears whatever motion the parts had when swallowed and keeps them from falling, so they don't
  // sag away from the ball early in the flight.
  enemy.PartsActiion([](HumanChild& p) {
    if (Rigidbody* rb = p.GetRigidbody()) {
      rb->SetVelocity(glm::vec3(0.0f));
      rb->SetUseGravity(false);
    }
  });
  if (Rigidbody* rb = enemy.GetRigidbody()) {
    rb->SetUseGravity(false);
    rb->SetVelocity(glm::vec3(0.0f));
  }
  ball->SetVelocity(_shotVelocity);
  // Switched off at launch so they can't block the flight; the sequence switches them on again
  // about a second later.
  for (Ref<GameObject>& o : _collisions)
    if (GameObject* g = o.Get()) g->SetActive(false);
  gimmick::PlayClipOnce(_soundCannonShot.Get());
}

}  // namespace wf
