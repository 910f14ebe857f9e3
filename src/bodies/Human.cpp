#include "bodies/Human.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/norm.hpp>

#include "bodies/ChildTrigger.h"
#include "bodies/HumanChild.h"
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
  f.Inherit<CatchableObj>()
      .Field("_animator", &Human::_animator)
      .Field("_ghostAnimator", &Human::_ghostAnimator)
      .Field("_dieMaterial", &Human::_dieMaterial)
      .Field("_collider", &Human::_collider)
      .Field("_impulseSource", &Human::_impulseSource)
      .Field("_childLayer", &Human::_childLayer)
      .Field("_basePos", &Human::_basePos)
      .Field("_lookers", &Human::_lookers)
      .Field("_audioSouce", &Human::_audioSouce)
      .Field("_listAudioClip", &Human::_listAudioClip)
      .Field("_visibleEventTrigger", &Human::_visibleEventTrigger)
      .Field("_basePosChild", &Human::_basePosChild)
      .Field("_listScalear", &Human::_listScalear)
      .Field("_toughness", &Human::_toughness)
      .Field("_maxHp", &Human::_maxHp)
      .Field("_currentHp", &Human::_currentHp)
      .Field("_isCanGuard", &Human::_isCanGuard)
      .Field("_animFlinch", &Human::_animFlinch)
      .Field("_isFallable", &Human::_isFallable)
      .Field("_isFloorDead", &Human::_isFloorDead)
      .Field("_initIsFloorDead", &Human::_initIsFloorDead)
      .Field("_isLog", &Human::_isLog)
      .Field("_isLook", &Human::_isLook);
  DescribeRenderers(f);
}

namespace {

constexpr float LOOK_YAW_LIMIT = 65;
constexpr float LOOK_DOWN_LIMIT = 100;
constexpr float LOOK_UP_LIMIT = 45;
constexpr float LOOK_FAST_SPEED = 720;
constexpr float LOOK_SLOW_SPEED = 180;

float NormalizeAngle(float a) {
  a = std::fmod(a + 360.0f, 360.0f);
  if (a < 0) a += 360.0f;
  return a > 180.0f ? a - 360.0f : a;
}

// Turns from toward to by at most maxDegrees.
glm::quat RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees) {
  float d = std::min(1.0f, std::abs(glm::dot(from, to)));
  float angle = glm::degrees(2.0f * std::acos(d));
  if (angle < 1e-4f) return to;
  return glm::slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

// Rotation whose forward (+z) points along dir.
glm::quat LookRotation(const glm::vec3& dir) {
  glm::vec3 f = glm::normalize(dir);
  glm::vec3 up(0, 1, 0);
  if (glm::length2(glm::cross(f, up)) < 1e-8f) up = glm::vec3(0, 0, 1);
  return glm::quatLookAtLH(f, up);
}

}  // namespace

template <class... A>
CallbackList<A...>& Human::Ensure(List<A...>& list) {
  if (!list) list = std::make_unique<CallbackList<A...>>();
  return *list;
}

template <class... A>
void Human::Raise(List<A...>& list, A... args) {
  if (list) list->Raise(args...);
}

namespace {
template <class L, class H>
void AddTo(L& list, Object* owner, H&& handler) {
  if (owner)
    list.Add(Ref<Object>(owner), std::forward<H>(handler));
  else
    list.Add(std::forward<H>(handler));
}
}  // namespace

bool Human::EffectOn() {
  SettingsStore* store = SettingsStore::Current();
  return (store ? store->GetInt("Effect_ON", 1) : 1) == 1;
}

void Human::PlayEffect(const glm::vec3& position, int type) {
  if (EffectManager* effects = EffectManager::instance()) effects->PlayEffect(position, effectType(type));
}

// ---- start and per-frame steps

void Human::StartUnique() {
  _lookerInitAngle.clear();
  for (auto& looker : _lookers) _lookerInitAngle.push_back(looker ? looker->localRotation() : glm::quat(1, 0, 0, 0));
  _stayObjectDic.clear();
  if (ChildTrigger* trigger = _visibleEventTrigger.Get()) {
    trigger->AddOnBecameVisible(this, [this] { _isVisible = true; });
    trigger->AddOnBecameInVisible(this, [this] { _isVisible = false; });
  }
  // The stand-up listener (_isFloorDead = _initIsFloorDead) waits for HumanPartsFollow.
}

void Human::UpdateUnique() {
  const float dt = world().time().deltaTime;
  for (size_t i = 0; i < _lookers.size(); ++i) {
    Transform* looker = _lookers[i].Get();
    if (!looker) continue;
    if (!_isBroken)
      LookAtTarget(*looker, _lookerInitAngle[i], int(i));
    else if (i > 0 && looker->localRotation() != _lookerInitAngle[i])
      looker->SetLocalRotation(_lookerInitAngle[i]);  // writing an unchanged pose would wake the ragdoll
  }
  if (_basePosChild && _basePos) _basePosChild->SetPosition(_basePos->position());

  for (auto it = _stayObjectDic.begin(); it != _stayObjectDic.end();) {
    it->second -= dt;
    if (it->second <= 0 || !it->first)
      it = _stayObjectDic.erase(it);
    else
      ++it;
  }

  if (_isCatch) {
    _isGround = false;
    _fallTime = 0;
  } else if (IsFollowBaseLock() || IsEnableAnimation()) {
    _isGround = true;
    _fallTime = 0;
  } else {
    _isGround = false;
    _fallTime += dt;
  }

  if (_LookPlayer && _basePos) {
    glm::vec3 p = _LookPlayer->position();
    _basePos->LookAt({p.x, _basePos->position().y, p.z});
  }

  if (_isCanChaneAction && _actionChangeWaitCallBack) {
    _actionChangeWaitCallBack->Raise();
    _actionChangeWaitCallBack->Clear();
  }
}

glm::vec2 Human::ClampLookAngles(float pitch, float yaw) {
  float x = NormalizeAngle(pitch);
  float y = NormalizeAngle(yaw);
  const float limit = x >= 0 ? LOOK_DOWN_LIMIT : LOOK_UP_LIMIT;
  const float e = (y / LOOK_YAW_LIMIT) * (y / LOOK_YAW_LIMIT) + (x / limit) * (x / limit);
  if (e > 1) {
    const float s = std::sqrt(e);
    x /= s;
    y /= s;
  }
  return {x, y};
}

void Human::LookAtTarget(Transform& looker, const glm::quat&, int) {
  if (!EffectOn() || !_isLook) return;
  Transform* parent = looker.parent();
  const glm::quat rest = parent ? parent->rotation() : glm::quat(1, 0, 0, 0);
  glm::quat goal = rest;
  float speed = LOOK_SLOW_SPEED;
  if (GameDataManager::IsCatchSomething() && !_isBroken && !_isCatch) {
    glm::vec3 dir = GameDataManager::GetLookAtPos() - looker.position();
    if (glm::length2(dir) > 0) {
      goal = LookRotation(dir);
      speed = LOOK_FAST_SPEED;
    } else {
      goal = glm::quat(1, 0, 0, 0);
    }
  }
  glm::vec3 euler = Euler::FromQuat(glm::inverse(rest) * goal);
  glm::vec2 xy = ClampLookAngles(euler.x, euler.y);
  glm::quat clamped = rest * Euler::ToQuat({xy.x, xy.y, 0});
  looker.SetRotation(RotateTowards(looker.rotation(), clamped, speed * world().time().deltaTime));
}

void Human::FixedUpdateUnique() { _mutekiTime = std::max(0, _mutekiTime - 1); }

// ---- damage, animation, flinch

void Human::OnDamageUnique(int damage) {
  if (_isBroken || _mutekiTime > 0) return;
  _mutekiTime = MUTEKI_STEPS;
  _currentHp -= damage;
  PlayEffect(_impactPos, 0);
  Raise<float>(_onDamage, float(damage));
  // In the main mode every damage kills; endless enemies have one point anyway.
  if (_currentHp <= 0 || GameDataManager::GetGameMode() == GameMode::main) OnBreak();
  DesableAnimation();
  SetIsPartsFollow(false);
  _LookPlayer = Ref<Transform>();
}

bool Human::IsEnableAnimation() const { return _animator && _animator->enabled(); }

void Human::EnableAnimation() {
  Animator* animator = _animator.Get();
  if (animator && !animator->enabled()) {
    if (_basePosChild && _basePos) {
      Transform* baseParent = _basePos->parent();
      const float drop = _basePos->localPosition().z * (baseParent ? baseParent->localScale().z : 1.0f);
      transform().SetPosition(_basePosChild->position() - glm::vec3(0, drop, 0));
    }
    if (_ghostAnimator) animator->SetController(_ghostAnimator->controller());
  }
  if (animator) animator->SetEnabled(true);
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
  Raise<>(_onDesableAnimationCallback);
  if (Rigidbody* rb = _rigidbody.Get()) {
    rb->SetUseGravity(false);
    rb->SetIsKinematic(true);
  }
  if (_collider) _collider->SetEnabled(false);
}

void Human::SetAnimatorController(const AssetRef<AnimatorController>& controller, bool) {
  if (_animator && _animator->enabled()) _animator->SetController(controller);
  if (_ghostAnimator) _ghostAnimator->SetController(controller);
}

AssetRef<AnimatorController> Human::GetCurrentAnimatorController() const {
  return _ghostAnimator ? _ghostAnimator->controller() : AssetRef<AnimatorController>();
}

void Human::Flinch() {
  AssetRef<AnimatorController> before = GetCurrentAnimatorController();
  SetAnimatorController(_animFlinch);
  _isCanChaneAction = false;
  if (auto* tweens = world().GetSystem<TweenScheduler>()) {
    tweens->DelayedCall(FLINCH_TIME, Ref<Object>(this), [this, before] {
          SetAnimatorController(before);
          _isCanChaneAction = true;
          Raise<>(_onFlinchEndCallback);
        })
        .SetLink(Ref<GameObject>(&gameObject()));
  }
  Raise<>(_onFlinchCallback);
}

// ---- parts follower (waits for HumanPartsFollow: with no follower these do nothing)

void Human::SetIsPartsFollow(bool) {}
bool Human::IsFollow() const { return false; }
bool Human::IsFollowBaseLock() const { return false; }
void Human::SetFollowBasePos(const glm::vec3&, bool) {}
void Human::AddOnStand(Object*, std::function<void()>) {}

// ---- parts and queries

Transform* Human::GetGhost() const { return _ghostAnimator ? &_ghostAnimator->transform() : nullptr; }

void Human::SetParts(HumanParts key, HumanChild* parts) {
  if (!_humanPartsDictionary) _humanPartsDictionary = std::make_unique<std::map<HumanParts, Ref<HumanChild>>>();
  auto it = _humanPartsDictionary->find(key);
  if (it != _humanPartsDictionary->end() && it->second && it->second.Get() != parts) {
    Log::Error("HumanParts " + std::to_string(int(key)) + " registered twice on " + gameObject().name() +
               ": " + it->second->gameObject().name() + ", " + (parts ? parts->gameObject().name() : "none"));
  }
  (*_humanPartsDictionary)[key] = Ref<HumanChild>(parts);
}

HumanChild* Human::GetParts(HumanParts key) const {
  if (!_humanPartsDictionary) return nullptr;
  auto it = _humanPartsDictionary->find(key);
  return it == _humanPartsDictionary->end() ? nullptr : it->second.Get();
}

void Human::PartsActiion(const HumanPartsAction& partsActiion) { Raise<const HumanPartsAction&>(_onPartsActiion, partsActiion); }

void Human::ChangePartsMass() { Raise<>(_onChangePartsMassCallback); }

void Human::SetStayObjectDic(GameObject& body) { _stayObjectDic[Ref<GameObject>(&body)] = STAY_OBJECT_TIME; }

bool Human::IsStayObject(const GameObject& body) const {
  return _stayObjectDic.count(Ref<GameObject>(const_cast<GameObject*>(&body))) > 0;
}

float Human::GetToughness() const { return std::max(0.001f, _toughness - 0.3f * _fallTime); }

void Human::SetHaveShield(Shield* shield) { _haveShield = Ref<Shield>(shield); }
Shield* Human::GetHaveShield() const { return _haveShield.Get(); }

void Human::SetPos(const glm::vec3& pos) {
  if (_basePos) _basePos->SetPosition(pos);
}

void Human::SetScale(const glm::vec3& scale) {
  for (auto& t : _listScalear)
    if (t) t->SetLocalScale(scale);
}

void Human::SetIsFallable(bool on) {
  _isFallable = on;
  if (Rigidbody* rb = _rigidbody.Get()) rb->SetUseGravity(on);
}

// ---- catch, release, break

void Human::OnCatchUnique() {
  DesableAnimation();
  Raise<>(_onCatchCallback);
  _LookPlayer = Ref<Transform>();
  SetIsPartsFollow(false);
  ChangePartsMass();
  SetIsFallable(true);
  _isFloorDead = true;
  if (_onFlinchEndCallback) _onFlinchEndCallback->Clear();
}

void Human::OnReleaseUnique() {
  ChangePartsMass();
  Raise<>(_onReleaseCallback);
}

void Human::OnBreakUnique() {
  if (auto* pointer = world().GetSystem<PointerInput>(); pointer && pointer->held()) GameDataManager::SetIsDefeat(true);
  DesableAnimation();
  ApplyDieMaterial();
  // The breakable pieces' SetMaterial waits for BreakableHumanoidParts.
  gameObject().SetLayer(Layers::NameToLayer("Ignore Raycast"));
  ChangePartsMass();
  if (!_isBroken) {
    if (_impulseSource) _impulseSource->GenerateImpulse({0.4f, 0.4f, 0.0f});
    if (EffectOn()) {
      if (_audioSouce && !_listAudioClip.empty()) {
        std::uniform_int_distribution<size_t> pick(0, _listAudioClip.size() - 1);
        _audioSouce->PlayOneShot(_listAudioClip[pick(world().random())]);
      }
      VibrationManager::VibrateLong(world());
    }
    GameDataManager::OnHumanDie(*this);
  }
  _isBroken = true;
  _LookPlayer = Ref<Transform>();
  SetIsPartsFollow(false);
}

CatchableObj* Human::GetAlternateUnique() {
  if (_haveShield && _isCanGuard) return _haveShield.Get();
  return nullptr;
}

// ---- listener registration

void Human::AddCallbackOnCatch(Object* o, std::function<void()> h) { AddTo(Ensure(_onCatchCallback), o, std::move(h)); }
void Human::AddCallbackOnRelease(Object* o, std::function<void()> h) { AddTo(Ensure(_onReleaseCallback), o, std::move(h)); }
void Human::AddCallbackOnDesableAnimation(Object* o, std::function<void()> h) {
  AddTo(Ensure(_onDesableAnimationCallback), o, std::move(h));
}
void Human::AddCallbackChangePartsMass(Object* o, std::function<void()> h) {
  AddTo(Ensure(_onChangePartsMassCallback), o, std::move(h));
}
void Human::AddCallbackOnFlinch(Object* o, std::function<void()> h) { AddTo(Ensure(_onFlinchCallback), o, std::move(h)); }
void Human::AddCallbackOnFlinchEnd(Object* o, std::function<void()> h) { AddTo(Ensure(_onFlinchEndCallback), o, std::move(h)); }
void Human::AddCallbackOnPartsActiion(Object* o, std::function<void(const HumanPartsAction&)> h) {
  AddTo(Ensure(_onPartsActiion), o, std::move(h));
}
void Human::AddOnDamage(Object* o, std::function<void(float)> h) { AddTo(Ensure(_onDamage), o, std::move(h)); }

CallbackList<>::Id Human::AddActionChangeWaitCallBack(Object* owner, std::function<void()> callback) {
  auto& list = Ensure(_actionChangeWaitCallBack);
  return owner ? list.Add(Ref<Object>(owner), std::move(callback)) : list.Add(std::move(callback));
}

void Human::RemoveActionChangeWaitCallBack(CallbackList<>::Id callback) {
  if (_actionChangeWaitCallBack) _actionChangeWaitCallBack->Remove(callback);
}

}  // namespace wf
