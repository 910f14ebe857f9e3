/*
 * Runs the shared life of a catchable body: set-up, catch, release, damage and break, each
 * combining a fixed step here with a hook of the derived class. Initialize enters the object in
 * GameDataManager's registry, and collisions later use that registry to get from a touched object
 * back to its catchable. Letting go is done by a request stored through SetOnDoReleaseCallback,
 * which OnRelease and DisableReady both run. Update samples the velocity every frame, because
 * GimmickOnCollisionHuman judges a hit by the speed before contact.
 */
#include "bodies/CatchableObj.h"

#include <algorithm>
#include <typeinfo>

#include <glm/gtx/norm.hpp>

#include "bodies/Human.h"
#include "bodies/HumanChild.h"
#include "foundation/GameDataManager.h"
#include "platform/log/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/LayerTable.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/World.h"

namespace wf {

void CatchableObj::Describe(ComponentFields<CatchableObj>& f) {
  f.Field("_alternate", &CatchableObj::_alternate)
      .Field("_catchWebParent", &CatchableObj::_catchWebParent)
      .Field("_rigidbody", &CatchableObj::_rigidbody)
      .Field("_webScale", &CatchableObj::_webScale)
      .Field("_webPosition", &CatchableObj::_webPosition)
      .Field("_webRotate", &CatchableObj::_webRotate)
      .Field("_fixConnectedAnchor", &CatchableObj::_fixConnectedAnchor)
      .Field("_connectedAnchor", &CatchableObj::_connectedAnchor)
      .Field("_catchable", &CatchableObj::_catchable);
}

void CatchableObj::Start() { Initialize(); }

void CatchableObj::Initialize() {
  if (_isInitialize) return;
  // Set first, so a hook or listener that calls Initialize again returns at once.
  _isInitialize = true;
  // Registered before StartUnique, so the hook can already find this object in the registry.
  GameDataManager::AddCatchableObjDic(gameObject(), *this);
  if (!_rigidbody) {
    Log::Info("_rigidbody is null:" + gameObject().name());
    // May still find nothing, so users of _rigidbody check it for null.
    _rigidbody = Ref<Rigidbody>(gameObject().GetComponent<Rigidbody>());
  }
  if (!_catchWebParent) _catchWebParent = Ref<Transform>(&transform());
  // A scale of zero counts as not set and becomes 1 on all axes. (0.1, 0, 0) has a squared length
  // of 0.01 and is kept.
  if (glm::length2(_webScale) < 1e-10f) _webScale = glm::vec3(1.0f);
  StartUnique();
  // These listeners run once and are then dropped. Initialize does not raise the list a second
  // time, so check IsInitialized before adding one late.
  if (_onInitialize) {
    _onInitialize->Raise();
    _onInitialize->Clear();
  }
}

void CatchableObj::OnCatch() {
  _isCatch = true;
  OnCatchUnique();
  if (_onCatch) _onCatch->Raise();
}

void CatchableObj::OnRelease() {
  if (!_isCatch) return;
  // Cleared before the request runs, so a request that leads back to OnRelease or DisableReady
  // does nothing more.
  _isCatch = false;
  if (_onDoReleaseCallback) {
    auto request = _onDoReleaseCallback;  // the request may replace itself while it runs
    request();
  }
  OnReleaseUnique();
}

// _isBroken is set last: during the first break the hook and the listeners still read IsBroken as
// false.
void CatchableObj::OnBreak() {
  OnBreakUnique();
  InvokeBreakCallbacks();
  _isBroken = true;
}

void CatchableObj::InvokeBreakCallbacks() {
  if (_onBreakCallback) _onBreakCallback->Raise();
}

// Only an exact HumanChild or Human gets the damage hook; everything else breaks at the first hit.
void CatchableObj::OnDamage(int) {
  if (TryGetHumanChild() || TryGetHuman())
    OnDamageUnique(1);
  else
    OnBreak();
  InvokeBreakCallbacks();
}

// The hook's answer comes before the _alternate field.
CatchableObj* CatchableObj::GetAlternate() {
  if (CatchableObj* a = GetAlternateUnique()) return a;
  return _alternate.Get();
}

float CatchableObj::GetBeforeVelocityMagnitude() const { return glm::length(_beforevelocity); }

// Leaves _isCatch as it is and does not call the release hook itself; both are left to the
// request. The request is copied first for the same reason as in OnRelease.
void CatchableObj::DisableReady() {
  if (_isCatch && _onDoReleaseCallback) {
    auto request = _onDoReleaseCallback;
    request();
  }
}

// typeid compares the exact class, so unlike with dynamic_cast a class derived from HumanChild
// gives null, and OnDamage would break it outright.
HumanChild* CatchableObj::TryGetHumanChild() {
  return typeid(*this) == typeid(HumanChild) ? static_cast<HumanChild*>(this) : nullptr;
}

Human* CatchableObj::TryGetHuman() { return typeid(*this) == typeid(Human) ? static_cast<Human*>(this) : nullptr; }

Human* CatchableObj::TryGetParentHuman() {
  HumanChild* child = TryGetHumanChild();
  return child ? child->Gethuman() : nullptr;
}

void CatchableObj::AddOnBreakCallback(Object* owner, std::function<void()> onBreak) {
  if (!_onBreakCallback) _onBreakCallback = std::make_unique<CallbackList<>>();
  if (owner)
    _onBreakCallback->Add(Ref<Object>(owner), std::move(onBreak));
  else
    _onBreakCallback->Add(std::move(onBreak));
}

void CatchableObj::AddOnInitialize(Object* owner, std::function<void()> onInitialize) {
  if (!_onInitialize) _onInitialize = std::make_unique<CallbackList<>>();
  if (owner)
    _onInitialize->Add(Ref<Object>(owner), std::move(onInitialize));
  else
    _onInitialize->Add(std::move(onInitialize));
}

void CatchableObj::AddOnCatch(Object* owner, std::function<void()> onCatch) {
  if (!_onCatch) _onCatch = std::make_unique<CallbackList<>>();
  if (owner)
    _onCatch->Add(Ref<Object>(owner), std::move(onCatch));
  else
    _onCatch->Add(std::move(onCatch));
}

// There is one request at a time: a new one replaces the old, and an empty function removes it.
void CatchableObj::SetOnDoReleaseCallback(std::function<void()> onDoReleaseCallback) {
  _onDoReleaseCallback = std::move(onDoReleaseCallback);
}

Transform* CatchableObj::GetCatchWebParent() const {
  // The fallback covers calls made before Initialize has filled the field.
  return _catchWebParent ? _catchWebParent.Get() : &const_cast<CatchableObj*>(this)->transform();
}

Rigidbody* CatchableObj::GetRigidbody() const { return _rigidbody.Get(); }

void CatchableObj::Update() {
  // Sampled before UpdateUnique, so a velocity set by the hook shows up in the next sample.
  // Without a body the last value stays.
  if (Rigidbody* rb = _rigidbody.Get()) _beforevelocity = rb->velocity();
  // Stops at 0: from 0.2 s, two frames of 0.15 s leave 0.05 and then 0, which ends the window.
  _fastSwipedTime = std::max(0.0f, _fastSwipedTime - world().time().deltaTime);
  UpdateUnique();
}

void CatchableObj::FixedUpdate() { FixedUpdateUnique(); }

void CatchableObj::OnDisable() { OnDisableUnique(); }

bool CatchableObj::IsCollisionHuman(const Collision& collision) const {
  const int other = collision.gameObject().layer();
  // An enemy's own layer is ruled out first: for a body on "Human3", another on "Human3" is no hit
  // but one on "Human4" is.
  if (other == gameObject().layer()) return false;
  static const char* const HUMAN_LAYERS[] = {"Human1", "Human2", "Human3", "Human4", "Human5",
                                             "Human6", "Human7", "Human8", "Human9", "Human10"};
  for (const char* name : HUMAN_LAYERS)
    if (Layers::NameToLayer(name) == other) return true;
  return false;
}

// Pushes what was touched, then hurts it if the gimmick was fast enough, and last breaks the
// object it belongs to. Objects outside the registry are left alone.
void CatchableObj::GimmickOnCollisionHuman(const Collision& collision, const glm::vec3& velocity, int damage) {
  Rigidbody* own = _rigidbody.Get();
  if (!own) return;
  GameObject& other = collision.gameObject();
  if (other.layer() == Layers::NameToLayer("Wall")) return;
  CatchableObj* catchable = GameDataManager::GetCatchableObj(&other);
  CatchableObj* parentCatchable = nullptr;
  HumanChild* child = nullptr;
  Human* human = nullptr;
  if (catchable) {
    child = catchable->TryGetHumanChild();
    human = catchable->TryGetParentHuman();
    // Fetched before the damage is dealt, so it is still at hand if the damage changes the part's
    // parent.
    if (GameObject* parent = catchable->GetParent()) parentCatchable = GameDataManager::GetCatchableObj(parent);
  }
  // Checked before the velocity is changed, so an enemy that reports this gimmick as a stay object
  // is not even pushed.
  if (human && human->IsStayObject(gameObject())) return;
  if (!catchable) return;
  // Given before the speed check, so a hit too weak to hurt still moves the body.
  if (Rigidbody* rb = catchable->GetRigidbody()) rb->SetVelocity(velocity);
  // The live velocity is already the step's outcome: judge by the speed the gimmick came in with.
  if (GetBeforeVelocityMagnitude() < 0.5f * GameDataManager::GetKillShockStrength()) return;
  // Set before OnDamage, so the point is in place when the damage hook runs. A contact without
  // points leaves the old one.
  if (child && collision.contactCount() > 0) child->SetImpactPos(collision.GetContact(0).point);
  catchable->OnDamage(damage);
  if (parentCatchable) parentCatchable->OnBreak();
}

}  // namespace wf

// The registry keeps catchables by object; a body part's entry leads to its enemy.
wf::Human* wf::GameDataManager::TryGetHuman(const GameObject* key) {
  // An unregistered key gives null, and so does an entry that is not a body part, even the enemy's
  // own.
  CatchableObj* c = GetCatchableObj(key);
  return c ? c->TryGetParentHuman() : nullptr;
}
