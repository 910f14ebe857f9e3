/*
 * Switches an enemy between an animated body and a ragdoll, and handles the hits, catches and
 * death that force the switch. Animated, the root body is dynamic and the parts are kinematic; as
 * a ragdoll it is the other way round, with the parts released by their listeners on
 * onDesableAnimation. From there the parts follower can pull the body up, and its stand callback
 * ends in StandUp, which hands the body back to the animator. The flags _isBroken and _isCatch
 * gate that way back. Parts register themselves through SetParts and otherwise hear from the enemy
 * through the lists in _events.
 */
#include "bodies/Human.h"

#include <algorithm>
#include <cmath>

#include "bodies/BreakableHumanoidParts.h"
#include "bodies/ChildTrigger.h"
#include "bodies/HumanChild.h"
#include "bodies/HumanPartsFollow.h"
#include "bodies/Shield.h"
#include "feedback/EffectManager.h"
#include "feedback/VibrationManager.h"
#include "foundation/GameDataManager.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/PointerInput.h"
#include "platform/log/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/LayerTable.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/CameraImpulseSource.h"
#include "platform/scene/World.h"
#include "platform/store/SettingsStore.h"
#include "platform/tween/TweenScheduler.h"

namespace wf {

WF_REGISTER_COMPONENT(Human)

void Human::Describe(ComponentFields<Human>& f) {
  // Entries with two member pointers reach into _health or _look, so their data keeps flat names
  // as if the fields sat on Human itself.
  f.Inherit<CatchableObj>()
      .Field("_animator", &Human::_animator)
      .Field("_ghostAnimator", &Human::_ghostAnimator)
      .Field("_breakableHumanoidParts", &Human::_breakableHumanoidParts)
      .Field("_dieMaterial", &Human::_dieMaterial)
      .Field("_collider", &Human::_collider)
      .Field("_impulseSource", &Human::_impulseSource)
      .Field("_childLayer", &Human::_childLayer)
      .Field("_basePos", &Human::_basePos)
      .Field("_humanPartsFollow", &Human::_humanPartsFollow)
      .Field("_lookers", &Human::_look, &HumanLook::_lookers)
      .Field("_audioSouce", &Human::_audioSouce)
      .Field("_listAudioClip", &Human::_listAudioClip)
      .Field("_visibleEventTrigger", &Human::_visibleEventTrigger)
      .Field("_basePosChild", &Human::_basePosChild)
      .Field("_listScalear", &Human::_listScalear)
      .Field("_toughness", &Human::_health, &HumanHealth::_toughness)
      .Field("_maxHp", &Human::_health, &HumanHealth::_maxHp)
      .Field("_currentHp", &Human::_health, &HumanHealth::_currentHp)
      .Field("_isCanGuard", &Human::_isCanGuard)
      .Field("_animFlinch", &Human::_animFlinch)
      .Field("_isFallable", &Human::_isFallable)
      .Field("_isFloorDead", &Human::_health, &HumanHealth::_isFloorDead)
      .Field("_initIsFloorDead", &Human::_health, &HumanHealth::_initIsFloorDead)
      .Field("_isLog", &Human::_isLog)
      .Field("_isLook", &Human::_look, &HumanLook::_isLook);
  DescribeRenderers(f);
}

bool Human::EffectOn() {
  SettingsStore* store = SettingsStore::Current();
  // A missing store or an unsaved setting counts as on. With a stored value only 1 means on; 0 or
  // 2 both read as off.
  return (store ? store->GetInt("Effect_ON", 1) : 1) == 1;
}

void Human::PlayEffect(const glm::vec3& position, int type) {
  if (EffectManager* effects = EffectManager::instance()) effects->PlayEffect(position, effectType(type));
}

// ---- start and per-frame steps

void Human::StartUnique() {
  _look.Start();
  _stayObjectDic.clear();
  _stayObjectDic.reserve(16);  // taken at the stage's start, not at the first touches in play
  // Without a trigger _isVisible keeps its initial true, so such an enemy counts as visible
  // throughout.
  if (ChildTrigger* trigger = _visibleEventTrigger.Get()) {
    trigger->AddOnBecameVisible(this, [this] { _isVisible = true; });
    trigger->AddOnBecameInVisible(this, [this] { _isVisible = false; });
  }
  if (HumanPartsFollow* follow = _humanPartsFollow.Get(); follow && !follow->FollowTarget())
    Log::Error("Human " + gameObject().name() +
               ": its parts follower has no ghost skeleton (_followTarget); it cannot get up");
  // OnCatchUnique makes the floor deadly; this puts the configured value back once the body
  // stands. The reset comes first and applies even when StandUp returns early.
  AddOnStand(this, [this] {
    SetIsFloorDead(InitIsFloorDead());
    StandUp();
  });
}

void Human::UpdateUnique() {
  const float dt = world().time().deltaTime;
  _look.UpdateLookers(_isBroken, _isCatch, EffectOn(), dt);
  // Keeps _basePosChild on the ragdoll's base, because EnableAnimation reads it to decide where
  // the root must go.
  if (_basePosChild && _basePos) _basePosChild->SetPosition(_basePos->position());

  // Kept in place (no node per touch): expired and destroyed entries are dropped.
  std::erase_if(_stayObjectDic, [dt](auto& entry) {
    // With 0.15 s on the clock and frames of 0.1 s, an entry has 0.05 s left after the first frame
    // and goes in the second, unless a new touch resets it.
    entry.second -= dt;
    return entry.second <= 0 || !entry.first;
  });

  _health.UpdateGround(_isCatch, IsFollowBaseLock() || IsEnableAnimation(), dt);

  _look.TurnBodyToPlayer(_basePos.Get());

  // Waiting callbacks are one-shot: they run in the first update in which the action may change
  // and are then cleared. Flinch holds the flag false, so callbacks added meanwhile stay queued.
  if (_isCanChaneAction) {
    _events.actionChangeWait.Raise();
    _events.actionChangeWait.Clear();
  }
}

// Invincibility is stepped here and not in UpdateUnique, so MUTEKI_STEPS counts fixed steps and
// not rendered frames.
void Human::FixedUpdateUnique() { _health.StepMuteki(); }

// ---- damage, animation, flinch

void Human::OnDamageUnique(int damage) {
  // Several parts can report the same crash, each through its own OnDamage. Hits that arrive while
  // MutekiTime is above 0 are dropped whole, with no effect and no callback.
  if (_isBroken || _health.MutekiTime() > 0) return;
  // The hit points must be lowered before the test below reads them. The onDamage listeners run
  // ahead of OnBreak, so on a killing hit they are called before the death is processed.
  _health.TakeHit(damage, MUTEKI_STEPS);
  PlayEffect(_health.GetImpactPos(), 0);
  _events.onDamage.Raise(float(damage));
  // In the main mode every damage kills; endless enemies have one point anyway.
  if (_health.HP() <= 0 || GameDataManager::GetGameMode() == GameMode::main) OnBreak();
  // Every accepted hit knocks the enemy into its ragdoll, including one that leaves hit points.
  DesableAnimation();
  SetIsPartsFollow(false);
  _look.ForgetPlayer();
}

bool Human::IsEnableAnimation() const { return _animator && _animator->enabled(); }

void Human::EnableAnimation() {
  Animator* animator = _animator.Get();
  // Only a real switch from ragdoll to animation moves the root and reloads the controller; a body
  // that is already animated stays where it is.
  if (animator && !animator->enabled()) {
    if (_basePosChild && _basePos) {
      Transform* baseParent = _basePos->parent();
      // The base's local z, scaled by its parent, is taken as its height above the root. With z
      // 0.9 and scale 2 the drop is 1.8, so a base lying at y 3 puts the root at y 1.2 and the
      // animated base lines up with the ragdoll's.
      const float drop = _basePos->localPosition().z * (baseParent ? baseParent->localScale().z : 1.0f);
      transform().SetPosition(_basePosChild->position() - glm::vec3(0, drop, 0));
    }
    // While the body was a ragdoll, SetAnimatorController changed only the ghost. Copying its
    // controller makes the body resume the current action and not the one it fell out of.
    if (_ghostAnimator) animator->SetController(_ghostAnimator->controller());
  }
  if (animator) animator->SetEnabled(true);
  // The root body now carries the whole figure, so it becomes dynamic and its collider comes back;
  // DesableAnimation undoes both.
  if (Rigidbody* rb = _rigidbody.Get()) {
    rb->SetUseGravity(true);
    rb->SetIsKinematic(false);
  }
  if (_collider) _collider->SetEnabled(true);
  // The animator poses the parts: they ride it as kinematic bodies until the ragdoll takes over.
  if (_humanPartsDictionary)
    for (auto& [type, part] : *_humanPartsDictionary)
      if (part && part->GetRigidbody()) part->GetRigidbody()->SetIsKinematic(true);
}

void Human::DesableAnimation() {
  if (_animator) _animator->SetEnabled(false);
  // Raised while the root body is still untouched: the parts' listeners read its velocity to carry
  // the motion over, so this must stay ahead of the switch to kinematic. It is also raised when
  // the animator was already off, so listeners have to cope with repeats.
  _events.onDesableAnimation.Raise();
  if (Rigidbody* rb = _rigidbody.Get()) {
    rb->SetUseGravity(false);
    rb->SetIsKinematic(true);
  }
  if (_collider) _collider->SetEnabled(false);
}

void Human::SetAnimatorController(const AssetRef<AnimatorController>& controller, bool) {
  // A disabled animator is skipped; EnableAnimation catches it up from the ghost.
  if (_animator && _animator->enabled()) _animator->SetController(controller);
  if (_ghostAnimator) _ghostAnimator->SetController(controller);
}

AssetRef<AnimatorController> Human::GetCurrentAnimatorController() const {
  // The ghost is the record of the current action because it is written in both states. Without a
  // ghost the result is empty.
  return _ghostAnimator ? _ghostAnimator->controller() : AssetRef<AnimatorController>();
}

void Human::Flinch() {
  // Must be read before the flinch controller overwrites it, since the delayed call restores this
  // copy.
  AssetRef<AnimatorController> before = GetCurrentAnimatorController();
  SetAnimatorController(_animFlinch);
  _isCanChaneAction = false;
  if (auto* tweens = world().GetSystem<TweenScheduler>()) {
    // The callback holds a raw this, so the call is given both the human and its game object to
    // tie it to them.
    tweens
        ->DelayedCall(FLINCH_TIME, Ref<Object>(this),
                      [this, before] {
                        SetAnimatorController(before);
                        _isCanChaneAction = true;
                        _events.onFlinchEnd.Raise();
                      })
        .SetLink(Ref<GameObject>(&gameObject()));
  }
  // Listeners run with the flinch controller set and _isCanChaneAction already false.
  _events.onFlinch.Raise();
}

// ---- parts follower (with none these do nothing)

HumanPartsFollow* Human::GetPartsFollow() const { return _humanPartsFollow.Get(); }

void Human::SetIsPartsFollow(bool isFollow) {
  // Switching off goes through unconditionally; a request to switch on is turned into off while
  // the enemy is dead or animated. Code that wants the pull must therefore disable the animation
  // first.
  if (HumanPartsFollow* follow = _humanPartsFollow.Get())
    follow->SetIsFollow(isFollow && !_isBroken && !IsEnableAnimation());
}
bool Human::IsFollow() const { return _humanPartsFollow && _humanPartsFollow->IsFollow(); }
bool Human::IsFollowBaseLock() const { return _humanPartsFollow && _humanPartsFollow->IsFollowBaseLock(); }
void Human::SetFollowBasePos(const glm::vec3& pos, bool isMove) {
  if (HumanPartsFollow* follow = _humanPartsFollow.Get()) follow->SetFollowBasePos(pos, isMove);
}
void Human::AddOnStand(Object* owner, std::function<void()> callback) {
  if (HumanPartsFollow* follow = _humanPartsFollow.Get()) follow->AddOnStand(owner, std::move(callback));
}

void Human::StandUp() {
  HumanPartsFollow* follow = _humanPartsFollow.Get();
  // The stand callback can arrive when the enemy has been caught, killed or animated in the
  // meantime, so the state is checked again here.
  if (!follow || _isBroken || _isCatch || IsEnableAnimation()) return;
  // Back on its feet: the animation takes the body over from the pull, feet on the ground.
  const float ground = follow->BasePos().y;
  SetIsPartsFollow(false);
  EnableAnimation();
  glm::vec3 p = transform().position();
  // Lifts the root but does not lower it: with ground at 1.0 a root at 0.8 goes to 1.0, while one
  // at 1.2 stays there and is left to gravity, which EnableAnimation has switched on.
  if (p.y < ground) transform().SetPosition({p.x, ground, p.z});
}

// ---- parts and queries

Transform* Human::GetGhost() const { return _ghostAnimator ? &_ghostAnimator->transform() : nullptr; }

void Human::SetParts(HumanParts key, HumanChild* parts) {
  if (!_humanPartsDictionary) _humanPartsDictionary = std::make_unique<std::map<HumanParts, Ref<HumanChild>>>();
  auto it = _humanPartsDictionary->find(key);
  // Two different live parts under one key are logged and the later one wins. Registering the same
  // part again, or replacing one that is gone, passes silently.
  if (it != _humanPartsDictionary->end() && it->second && it->second.Get() != parts) {
    Log::Error("HumanParts " + std::to_string(int(key)) + " registered twice on " + gameObject().name() + ": " +
               it->second->gameObject().name() + ", " + (parts ? parts->gameObject().name() : "none"));
  }
  (*_humanPartsDictionary)[key] = Ref<HumanChild>(parts);
}

HumanChild* Human::GetParts(HumanParts key) const {
  // Parts register in their own StartUnique, so a lookup before that returns null, as does a key
  // with no part.
  if (!_humanPartsDictionary) return nullptr;
  auto it = _humanPartsDictionary->find(key);
  return it == _humanPartsDictionary->end() ? nullptr : it->second.Get();
}

// Each started part listens here and runs the action on itself, so one call reaches the whole
// body.
void Human::PartsActiion(const HumanPartsAction& partsActiion) { _events.onPartsActiion.Raise(partsActiion); }

// The parts work out their mass from the catch state at the moment of this call, so change that
// state first.
void Human::ChangePartsMass() { _events.onChangePartsMass.Raise(); }

namespace {
template <class List>
auto FindStay(List& list, const GameObject& body) {
  // The cast only serves to build a Ref for comparison; the body is not changed.
  const Ref<GameObject> key(const_cast<GameObject*>(&body));
  return std::find_if(list.begin(), list.end(), [&](const auto& entry) {
    // Slot and generation must both match, so a new object that reuses a destroyed one's slot is
    // not taken for it.
    return entry.first.Slot() == key.Slot() && entry.first.Generation() == key.Generation();
  });
}
}  // namespace

void Human::SetStayObjectDic(GameObject& body) {
  // A repeated touch resets the timer of the existing entry, which keeps one entry per body
  // however many parts rest on it.
  auto it = FindStay(_stayObjectDic, body);
  if (it != _stayObjectDic.end())
    it->second = STAY_OBJECT_TIME;
  else
    _stayObjectDic.emplace_back(Ref<GameObject>(&body), STAY_OBJECT_TIME);
}

bool Human::IsStayObject(const GameObject& body) const {
  return FindStay(_stayObjectDic, body) != _stayObjectDic.end();
}

void Human::SetHaveShield(Shield* shield) { _haveShield = Ref<Shield>(shield); }
Shield* Human::GetHaveShield() const { return _haveShield.Get(); }

void Human::SetPos(const glm::vec3& pos) {
  // Moves the base bone's transform, not the root object.
  if (_basePos) _basePos->SetPosition(pos);
}

void Human::SetScale(const glm::vec3& scale) {
  for (auto& t : _listScalear)
    if (t) t->SetLocalScale(scale);
}

// The flag also decides in HumanChild::ProbeGround whether the enemy falls when no ground is found
// below it.
void Human::SetIsFallable(bool on) {
  _isFallable = on;
  if (Rigidbody* rb = _rigidbody.Get()) rb->SetUseGravity(on);
}

// ---- catch, release, break

void Human::OnCatchUnique() {
  DesableAnimation();
  _events.onCatch.Raise();
  _look.ForgetPlayer();
  SetIsPartsFollow(false);
  ChangePartsMass();
  // Comes after DesableAnimation, which turns the root's gravity off. The root is kinematic by
  // then, so gravity does not move it yet.
  SetIsFallable(true);
  // From the catch until the enemy stands again, hitting the floor can hurt it.
  _health.SetIsFloorDead(true);
  // Drops only the listeners. The delayed call of a running flinch still restores the controller
  // and the action flag.
  _events.onFlinchEnd.Clear();
}

void Human::OnReleaseUnique() {
  ChangePartsMass();
  _events.onRelease.Raise();
}

void Human::OnBreakUnique() {
  // A death while the pointer is held marks a defeat, and the mark is set before OnHumanDie runs.
  if (auto* pointer = world().GetSystem<PointerInput>(); pointer && pointer->held())
    GameDataManager::SetIsDefeat(true);
  DesableAnimation();
  ApplyDieMaterial();
  for (auto& piece : _breakableHumanoidParts)
    if (piece) piece->SetMaterial(_dieMaterial);
  gameObject().SetLayer(Layers::NameToLayer("Ignore Raycast"));
  ChangePartsMass();
  // Shake, sound, vibration and the death report belong to the first break only; the steps above
  // may run again on a dead body.
  if (!_isBroken) {
    if (_impulseSource) _impulseSource->GenerateImpulse({0.4f, 0.4f, 0.0f});
    if (EffectOn()) {
      if (_audioSouce && !_listAudioClip.empty()) {
        // Both bounds are inclusive, so three clips give 0 to 2. The empty check above is needed
        // because size() - 1 would wrap round on an empty list.
        std::uniform_int_distribution<size_t> pick(0, _listAudioClip.size() - 1);
        _audioSouce->PlayOneShot(_listAudioClip[pick(world().random())]);
      }
      VibrationManager::VibrateLong(world());
    }
    GameDataManager::OnHumanDie(*this);
  }
  // Set after OnHumanDie, so IsDead still reads false during that call and in the listeners raised
  // above. From here on SetIsPartsFollow and StandUp refuse to raise the body.
  _isBroken = true;
  _look.ForgetPlayer();
  SetIsPartsFollow(false);
}

CatchableObj* Human::GetAlternateUnique() {
  // The shield stands in for the body only while guarding is allowed; the parts get the same
  // answer, as they ask the enemy for its alternate.
  if (_haveShield && _isCanGuard) return _haveShield.Get();
  return nullptr;
}

// ---- listener registration

void Human::AddCallbackOnCatch(Object* o, std::function<void()> h) { _events.onCatch.Add(o, std::move(h)); }
void Human::AddCallbackOnRelease(Object* o, std::function<void()> h) { _events.onRelease.Add(o, std::move(h)); }
void Human::AddCallbackOnDesableAnimation(Object* o, std::function<void()> h) {
  _events.onDesableAnimation.Add(o, std::move(h));
}
void Human::AddCallbackChangePartsMass(Object* o, std::function<void()> h) {
  _events.onChangePartsMass.Add(o, std::move(h));
}
void Human::AddCallbackOnFlinch(Object* o, std::function<void()> h) { _events.onFlinch.Add(o, std::move(h)); }
void Human::AddCallbackOnFlinchEnd(Object* o, std::function<void()> h) {
  _events.onFlinchEnd.Add(o, std::move(h));
}
void Human::AddCallbackOnPartsActiion(Object* o, std::function<void(const HumanPartsAction&)> h) {
  _events.onPartsActiion.Add(o, std::move(h));
}
void Human::AddOnDamage(Object* o, std::function<void(float)> h) { _events.onDamage.Add(o, std::move(h)); }

CallbackList<>::Id Human::AddActionChangeWaitCallBack(Object* owner, std::function<void()> callback) {
  // Keep the returned id if the callback may have to be withdrawn before it runs.
  return _events.actionChangeWait.Add(owner, std::move(callback));
}

void Human::RemoveActionChangeWaitCallBack(CallbackList<>::Id callback) {
  _events.actionChangeWait.Remove(callback);
}

}  // namespace wf
