/*
 * Makes one body part of an enemy act for the whole: catches, releases and damage on the part are
 * passed to its Human, and news from the Human comes back through callbacks registered in
 * StartUnique. Collisions are filtered, turned into an impact strength and compared with a
 * threshold before any damage is dealt. Each frame the part follows the enemy's layer, and the
 * waist also probes for ground to start the getting up or the fall. After death a part can be
 * swapped for its breakable piece. Without a parent Human nearly all of this is skipped.
 */
#include "bodies/HumanChild.h"

#include "bodies/BreakableHumanoidParts.h"
#include "platform/log/Log.h"
#include <glm/gtx/norm.hpp>

#include "feedback/EffectManager.h"
#include "foundation/GameDataManager.h"
#include "platform/anim/Animator.h"
#include "platform/physics/Collision.h"
#include "platform/physics/LayerTable.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/World.h"

namespace wf {

WF_REGISTER_COMPONENT(HumanChild)

void HumanChild::Describe(ComponentFields<HumanChild>& f) {
  f.Inherit<CatchableObj>()
      .Field("_parentHuman", &HumanChild::_parentHuman)
      .Field("_isDeadable", &HumanChild::_isDeadable)
      .Field("_breakableParts", &HumanChild::_breakableParts)
      .Field("_partsType", &HumanChild::_partsType)
      .Field("_rayDistance", &HumanChild::_rayDistance)
      .Field("_rayDistance2", &HumanChild::_rayDistance2)
      .Field("_isFixMass", &HumanChild::_isFixMass)
      .Field("_isPlayImpactEffect", &HumanChild::_isPlayImpactEffect);
}

void HumanChild::Awake() {
  // Parts initialise together with their enemy.
  if (Human* human = _parentHuman.Get()) human->AddOnInitialize(this, [this] { Initialize(); });
}

void HumanChild::PlayEffect(const glm::vec3& position, int type) {
  if (EffectManager* effects = EffectManager::instance()) effects->PlayEffect(position, effectType(type));
}

void HumanChild::StartUnique() {
  Human* human = _parentHuman.Get();
  if (!human) return;
  // The shared tag lets OnCollisionEnter leave out the weak-impact effect between objects of the
  // same group, and the shared parent lets it ignore hits between parts of one body.
  gameObject().SetTag(human->gameObject().tag());
  SetParent(&human->gameObject());
  _impactPos = human->transform().position();
  if (_partsType != HumanParts::none) human->SetParts(_partsType, this);
  if (Rigidbody* rb = GetRigidbody()) {
    // Recorded before the mass callback is registered, because OnChangePartsMass later overwrites
    // the body's mass and needs this value to restore it.
    _mass = rb->mass();
    // Gravity stays off until OnDesableAnimation hands the part to physics.
    rb->SetUseGravity(false);
    if (GameDataManager::GetGameMode() == GameMode::endlessBattle) rb->SetConstraints(0);
    // While the animator runs it poses the part: the body rides along as a kinematic one.
    rb->SetIsKinematic(human->IsEnableAnimation());
  }
  human->AddCallbackChangePartsMass(this, [this] { OnChangePartsMass(); });
  human->AddCallbackOnDesableAnimation(this, [this] { OnDesableAnimation(); });
  human->AddCallbackOnCatch(this, [this] {
    // Each part gets 1 unit of upward speed on top of its own motion, so the caught body gives a
    // small hop.
    if (Rigidbody* rb = GetRigidbody()) rb->SetVelocity(rb->velocity() + glm::vec3(0, 1, 0));
  });
  // The web cannot catch a dead enemy.
  human->AddOnBreakCallback(this, [this] { gameObject().SetLayer(Layers::NameToLayer("Ignore Raycast")); });
  human->AddCallbackOnPartsActiion(this, [this](const HumanPartsAction& action) {
    if (action) action(*this);
  });
  // A part with no configured alternate is its own, which OnChangePartsMass relies on to recognise
  // the held part.
  if (!_alternate) _alternate = Ref<CatchableObj>(this);
}

void HumanChild::SetImpactPos(const glm::vec3& pos) {
  _impactPos = pos;
  if (Human* human = _parentHuman.Get()) human->SetImpactPos(pos);
}

// ---- impact damage

void HumanChild::OnCollisionEnter(const Collision& collision) {
  Human* human = _parentHuman.Get();
  // Contacts that arrive before initialisation are ignored.
  if (!human || !_isInitialize) return;
  GameObject& other = collision.gameObject();
  const int layer = other.layer();
  if (GameDataManager::GetMutekiTime() > 0) return;
  if (layer == gameObject().layer()) return;
  if (layer == Layers::NameToLayer("Wall") || layer == Layers::NameToLayer("NotKillFloor") ||
      layer == Layers::NameToLayer("ThroughWall") || layer == Layers::NameToLayer("catchableNotKill"))
    return;
  // The floor is harmless to an enemy until IsFloorDead is set, as it is by a catch or a fall.
  if (layer == Layers::NameToLayer("Floor") && !human->IsFloorDead()) return;
  // A body that was resting against the enemy within the last 0.15 s is not a fresh hit, so a
  // contact that flickers does no damage.
  if (human->IsStayObject(other)) return;
  if (GameDataManager::IsGimmickKill()) return;

  float impact = 0.95f * GetBeforeVelocityMagnitude();
  CatchableObj* otherCatchable = GameDataManager::GetCatchableObj(&other);
  // The swipe that counts is the other object's if it is catchable, otherwise that of this part's
  // enemy. A fast swipe does damage whatever the impact.
  const bool fast = otherCatchable ? otherCatchable->IsFastSwiped() : human->IsFastSwiped();
  bool bodyToBody = false;
  if (otherCatchable) {
    if (otherCatchable->GetParent() && otherCatchable->GetParent() == GetParent()) return;
    bodyToBody = IsCollisionHuman(collision);
    // Speeds are added as magnitudes, without regard to direction: 6 here and 4 there give 0.95 *
    // 6 + 4 = 9.7.
    impact += otherCatchable->GetBeforeVelocityMagnitude();
  }
  if (collision.contactCount() > 0) _impactPos = collision.GetContact(0).point;

  // A lower toughness makes the enemy easier to hurt: strength 10 with toughness 0.5 needs an
  // impact of only 5.
  float threshold = GameDataManager::GetKillShockStrength() * human->GetToughness();
  bool damaged = false;
  if (bodyToBody) {
    threshold *= BODY_TO_BODY_RATE;
    if (impact >= threshold || fast) {
      OnDamage(1);
      // Done before the other side takes its damage, because OnBreakUnique reads this flag when
      // deciding on an effect.
      if (HumanChild* otherPart = otherCatchable->TryGetHumanChild()) otherPart->SetIsPlayImpactEffect(false);
      otherCatchable->OnDamage(1);
      damaged = true;
    }
  } else if (impact >= threshold || fast) {
    OnDamage(1);
    damaged = true;
  }
  // A hit that did no damage but reached half the threshold still shows an effect: with a
  // threshold of 10, that is an impact from 5 up to just under 10.
  if (!damaged && impact >= 0.5f * threshold && gameObject().tag() != other.tag()) PlayEffect(_impactPos, 1);
}

void HumanChild::OnCollisionStay(const Collision& collision) {
  // Feeds the memory that IsStayObject reads; every step of contact restarts the timer.
  if (Human* human = _parentHuman.Get()) human->SetStayObjectDic(collision.gameObject());
}

// ---- listeners on the enemy

void HumanChild::OnChangePartsMass() {
  Human* human = _parentHuman.Get();
  Rigidbody* rb = GetRigidbody();
  if (_isFixMass || !human || !rb) return;
  // A free enemy has its parts' own masses. In a caught one the held part and the remaining parts
  // get different masses, with a third value when the alternate is missing or not itself caught.
  if (!human->IsCatch())
    rb->SetMass(_mass);
  else if (_alternate && _alternate->IsCatch())
    rb->SetMass(_alternate.Get() == this ? HELD_PART_MASS : OTHER_PART_MASS);
  else
    rb->SetMass(NO_ALTERNATE_MASS);
}

void HumanChild::OnDesableAnimation() {
  Human* human = _parentHuman.Get();
  Rigidbody* rb = GetRigidbody();
  if (!human || !rb) return;
  const glm::vec3 own = rb->velocity();  // the animated motion's velocity while kinematic
  rb->SetIsKinematic(false);
  rb->SetUseGravity(true);
  Rigidbody* root = human->GetRigidbody();
  const glm::vec3 rootVelocity = root ? root->velocity() : glm::vec3(0.0f);
  // Waist and head take the root's velocity unchanged. The other parts take the mean: 4 of their
  // own and 2 from the root give 3, so limbs keep some of their swing.
  if (_partsType == HumanParts::waist || _partsType == HumanParts::head)
    rb->SetVelocity(rootVelocity);
  else
    rb->SetVelocity(0.5f * own + 0.5f * rootVelocity);
}

// ---- the part's own catch, release, damage and break

void HumanChild::OnCatchUnique() {
  Human* human = _parentHuman.Get();
  if (!human) return;
  // Catching any part catches the whole enemy; the release callback is then handed on to it.
  human->OnCatch();
  human->SetOnDoReleaseCallback(_onDoReleaseCallback);
}

void HumanChild::OnReleaseUnique() {
  if (Human* human = _parentHuman.Get()) human->OnRelease();
}

void HumanChild::OnDamageUnique(int damage) {
  Human* human = _parentHuman.Get();
  if (!human) return;
  // Must precede OnDamage, since the enemy plays its hit effect at this position.
  human->SetImpactPos(_impactPos);
  human->OnDamage(damage);
  // Asks IsDead after the damage, so the hit that kills can already break the part off.
  TryBreakOff(human->IsDead(), true);
}

void HumanChild::OnBreakUnique() {
  Human* human = _parentHuman.Get();
  if (!human) return;
  // Read before human->OnBreak, after which the enemy counts as dead and the effect would be lost.
  const bool showEffect = !human->IsDead() && _isPlayImpactEffect;
  if (_isDeadable) {
    if (showEffect) PlayEffect(_impactPos, 0);
    human->OnBreak();
  } else if (showEffect) {
    PlayEffect(_impactPos, 1);
  }
  // A part that is not deadly stays on a living enemy.
  TryBreakOff(_isDeadable || human->IsDead(), true);
}

CatchableObj* HumanChild::GetAlternateUnique() {
  Human* human = _parentHuman.Get();
  return human ? human->GetAlternate() : nullptr;
}

// ---- per frame: layer, ground probes

void HumanChild::UpdateUnique() {
  Human* human = _parentHuman.Get();
  if (!human) return;
  // Stops at death, because the break callback has moved the part to "Ignore Raycast" and this
  // would move it back.
  if (gameObject().layer() != human->GetChildLayer() && !human->IsDead())
    gameObject().SetLayer(human->GetChildLayer());
  // Only the waist probes, which avoids repeating the casts for every limb.
  if (_partsType == HumanParts::waist) ProbeGround();
  if (human->IsDead())
    if (Rigidbody* rb = GetRigidbody(); rb && glm::length(rb->velocity()) >= BREAK_OFF_SPEED)
      TryBreakOff(true, false);
}

BreakableHumanoidParts* HumanChild::GetBreakableParts() const { return _breakableParts.Get(); }

void HumanChild::TryBreakOff(bool cond, bool checkAlternate) {
  BreakableHumanoidParts* piece = _breakableParts.Get();
  Human* human = _parentHuman.Get();
  // A part that is held, directly or through its alternate, must not vanish from the holder's
  // grip. The per-frame call skips the further question to GetAlternate.
  if (!piece || !cond || !human || _isCatch) return;
  if (_alternate && _alternate->IsCatch()) return;
  if (checkAlternate)
    if (CatchableObj* alternate = GetAlternate(); alternate && alternate->IsCatch()) return;
  Rigidbody* rb = GetRigidbody();
  piece->Break(rb ? rb->velocity() : glm::vec3(0.0f), human->transform().parent());
  gameObject().SetActive(false);
  // Looks whether the piece still hangs below this part, which was just made inactive. It logs the
  // first match and changes nothing.
  for (Transform* t = piece->transform().parent(); t; t = t->parent())
    if (t == &transform()) {
      Log::Info("逃げ遅れたで。1:" + piece->gameObject().name());
      break;
    }
}

void HumanChild::ProbeGround() {
  Human* human = _parentHuman.Get();
  PhysicsWorld* physics = world().GetSystem<PhysicsWorld>();
  if (!physics) return;
  // Static, so all parts share one mask.
  static LayerMask ground{"Default",
                          "catchable",
                          "Floor",
                          "ThroughWall",
                          "catchableNotKill",
                          "catchableNoMutualConflicts",
                          "catchableThroughWall",
                          "NotKillFloor"};
  const uint32_t mask = ground.Get();
  // Ray lengths grow with the enemy: a distance of 1.2 at scale 2 reaches 2.4.
  const float s = human->transform().localScale().y;
  const glm::vec3 origin = transform().position();
  RaycastHit hit;
  if (physics->Raycast(origin, {0, -1, 0}, hit, _rayDistance * s, mask, QueryTriggers::Ignore) &&
      !human->IsCatch()) {
    // Ground in reach of a free enemy becomes the follower's target, and a limp body starts to be
    // pulled up. For a dead one SetIsPartsFollow refuses.
    human->SetFollowBasePos(hit.point, false);
    if (!human->IsFollow() && !human->IsEnableAnimation()) human->SetIsPartsFollow(true);
  }
  // Asked afresh, as the pull may have begun just above. With nothing under the longer probe a
  // fallable enemy goes limp.
  if (human->IsFollow() || human->IsEnableAnimation()) {
    RaycastHit below;
    if (!physics->Raycast(origin, {0, -1, 0}, below, _rayDistance2 * s, mask, QueryTriggers::Ignore) &&
        human->IsFallable()) {
      human->SetIsPartsFollow(false);
      human->DesableAnimation();
      if (Rigidbody* rb = GetRigidbody()) {
        glm::vec3 v = rb->velocity();
        // Strengthens the motion it already has: 1 becomes 2.5, -3 becomes -5, and 0 counts as
        // falling and becomes -2. It follows DesableAnimation, which makes the part dynamic and
        // sets its velocity anew.
        v.y = v.y > 0 ? v.y + 1.5f : v.y - 2.0f;
        rb->SetVelocity(v);
      }
      human->SetIsFloorDead(true);
    }
  }
}

}  // namespace wf
