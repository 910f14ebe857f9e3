/*
 * Runs a barrel from armed to exploded to hidden. StartUnique wires the blast trigger, switches it
 * off and arms the barrel; without a trigger, collisions and the break hook do nothing. A strong
 * enough collision calls OnBreak, and the break hook switches the trigger on, so that
 * ExplosionTrigger handles what it reports until a delayed call hides the barrel.
 */
#include "stages/gimmicks/BomBarret.h"

#include <glm/gtx/norm.hpp>

#include "bodies/ChildTrigger.h"
#include "bodies/HumanChild.h"
#include "foundation/GameDataManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/LayerTable.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/CameraImpulseSource.h"
#include "platform/render/ParticleEffect.h"
#include "platform/scene/World.h"
#include "platform/tween/TweenScheduler.h"
#include "stages/gimmicks/GimmickSupport.h"

namespace wf {

WF_REGISTER_COMPONENT(BomBarret)

void BomBarret::Describe(ComponentFields<BomBarret>& f) {
  f.Inherit<CatchableObj>()
      .Field("_effectExplosion", &BomBarret::_effectExplosion)
      .RequiredField("_triggerExplotion", &BomBarret::_triggerExplotion)
      .Field("_soundExplotion", &BomBarret::_soundExplotion)
      .Field("_listNotBom", &BomBarret::_listNotBom)
      .Field("_impulseSource", &BomBarret::_impulseSource);
}

void BomBarret::StartUnique() {
  ChildTrigger* trigger = _triggerExplotion.Get();
  if (!trigger) {
    gimmick::LogMissing("BomBarret", gameObject(), "_triggerExplotion");
    return;
  }
  trigger->AddCallbackOnTriggerEnter(this, [this](Collider& other) { ExplosionTrigger(other); });
  trigger->gameObject().SetActive(false);
  _isArmed = true;
}

bool BomBarret::IsNotBom(const GameObject& obj) const {
  for (const Ref<GameObject>& o : _listNotBom)
    if (o.Get() == &obj) return true;
  return false;
}

void BomBarret::OnCollisionEnter(const Collision& collision) {
  if (!_isArmed) return;
  GameObject& other = collision.gameObject();
  if (GameDataManager::GetMutekiTime() > 0 || gimmick::IsOnLayer(other, "Wall") || _isBroken || IsNotBom(other))
    return;
  float impact = GetBeforeVelocityMagnitude();
  CatchableObj* otherCatchable = GameDataManager::GetCatchableObj(&other);
  // Speeds are added as plain magnitudes, so the directions of the two bodies do not matter.
  if (otherCatchable) impact += otherCatchable->GetBeforeVelocityMagnitude();
  // With a kill shock strength of 14 the limit is 2 * 14 / 7 = 4: speeds of 2.5 and 1.0 leave the
  // barrel whole, while 2.5 and 1.5 reach the limit and break it.
  if (impact < 2.0f * GameDataManager::GetKillShockStrength() / 7.0f) return;
  OnBreak();
  if (!IsCollisionHuman(collision) || !otherCatchable) return;
  if (HumanChild* part = otherCatchable->TryGetHumanChild()) {
    // The impact point is set before the damage, so it is already in place when OnDamage runs; a
    // collision without contacts leaves it unchanged.
    if (collision.contactCount() > 0) part->SetImpactPos(collision.GetContact(0).point);
    part->OnDamage(1);
  }
}

void BomBarret::OnBreakUnique() {
  if (!_isArmed) return;
  if (ParticleEffect* effect = _effectExplosion.Get()) {
    // Left behind in the stage so that it plays on after the barrel is switched off.
    effect->transform().SetParent(transform().parent(), true);
  }
  if (ChildTrigger* trigger = _triggerExplotion.Get()) trigger->gameObject().SetActive(true);
  if (ParticleEffect* effect = _effectExplosion.Get()) effect->Play();
  if (auto* tweens = world().GetSystem<TweenScheduler>()) {
    _bomTween.Kill();
    // The blast gets 0.2 seconds before the barrel is switched off. The handle is kept so that
    // disabling can cancel the call.
    _bomTween = tweens->DelayedCall(HIDE_AFTER, Ref<Object>(this), [this] { gameObject().SetActive(false); });
  }
  OnRelease();
  gameObject().SetLayer(Layers::NameToLayer("Ignore Raycast"));
  gimmick::PlayClipOnce(_soundExplotion.Get());
  if (CameraImpulseSource* impulse = _impulseSource.Get()) impulse->GenerateImpulse();
}

void BomBarret::ExplosionTrigger(Collider& other) {
  GameObject& obj = other.gameObject();
  if (gimmick::IsOnLayer(obj, "Wall")) return;
  if (CatchableObj* c = GameDataManager::GetCatchableObj(&obj); c && !c->IsBroken()) c->OnBreak();
  glm::vec3 d = other.transform().position() - transform().position();
  // Normalising a zero offset would give NaN, so a collider at the barrel's centre gets no
  // direction and its body is stopped.
  glm::vec3 direction = glm::length2(d) > 1e-10f ? glm::normalize(d) : glm::vec3(0.0f);
  // The velocity is replaced, whatever the distance: an offset of (3, 4, 0) gives (6, 8, 0).
  // Setting it after OnBreak lets the blast have the last word.
  if (Rigidbody* rb = other.attachedRigidbody()) rb->SetVelocity(BLAST_SPEED * direction);
}

// A hide call left pending could switch off a barrel that had been enabled again.
void BomBarret::OnDisableUnique() { _bomTween.Kill(); }

}  // namespace wf
