// CatchableObj: the base of everything the web can catch (props, gimmicks, enemies, their body
// parts, shields, guns). Owns the catch contract with the web controller: registration in the
// shared registry, where the rope and decal attach, catch/release/damage/break with their
// listeners, the fast-swipe window and the body's velocity as it was at the start of the frame.
// Derived classes add behaviour only through the protected *Unique hooks.
#pragma once
#include <functional>
#include <memory>

#include <glm/glm.hpp>

#include "platform/scene/Behaviour.h"
#include "platform/scene/CallbackList.h"
#include "platform/scene/Reflection.h"

namespace wf {

class Rigidbody;
class Human;
class HumanChild;
struct Collision;

class CatchableObj : public Behaviour {
  WF_COMPONENT(CatchableObj)
 public:
  static constexpr float FAST_SWIPED_TIME = 0.2f;

  // One-time set-up: registers the body and fills the defaults. Idempotent.
  void Initialize();
  void OnCatch();
  // Only while held: lets go (the release request runs), then the release hook.
  void OnRelease();
  // Not guarded: every call runs the hook and the break listeners again.
  void OnBreak();
  // The amount is not used: humans and their parts always take one point.
  void OnDamage(int damage);
  CatchableObj* GetAlternate();
  void FastSwipe() { _fastSwipedTime = FAST_SWIPED_TIME; }
  bool IsFastSwiped() const { return _fastSwipedTime > 0; }
  glm::vec3 GetBeforeVelocity() const { return _beforevelocity; }
  float GetBeforeVelocityMagnitude() const;
  // Asks the web to let go while held (before the object goes away).
  void DisableReady();

  // This object when its exact class is HumanChild / Human; none otherwise.
  HumanChild* TryGetHumanChild();
  Human* TryGetHuman();
  // A body part's owning human; none for anything else.
  Human* TryGetParentHuman();

  void AddOnBreakCallback(Object* owner, std::function<void()> onBreak);
  void AddOnInitialize(Object* owner, std::function<void()> onInitialize);
  void AddOnCatch(Object* owner, std::function<void()> onCatch);
  void SetOnDoReleaseCallback(std::function<void()> onDoReleaseCallback);

  bool Catchable() const { return _catchable; }
  void SetCatchable(bool on) { _catchable = on; }
  Transform* GetCatchWebParent() const;
  glm::vec3 GetWebScale() const { return _webScale; }
  glm::vec3 GetWebPosition() const { return _webPosition; }
  glm::vec3 GetWebRotate() const { return _webRotate; }
  Rigidbody* GetRigidbody() const;
  bool IsCatch() const { return _isCatch; }
  GameObject* GetParent() const { return _parent.Get(); }
  bool FixConnectedAnchor() const { return _fixConnectedAnchor; }
  glm::vec3 GetConnectedAnchor() const { return _connectedAnchor; }
  bool IsBroken() const { return _isBroken; }
  bool IsInitialized() const { return _isInitialize; }
  GameObject& GetGameObject() const { return gameObject(); }

  void Start() override;
  void Update() override;
  void FixedUpdate() override;

 protected:
  CatchableObj() = default;

  // Once, from Initialize, before the initialise listeners.
  virtual void StartUnique() {}
  // Each frame, after the before-velocity sample and the fast-swipe countdown.
  virtual void UpdateUnique() {}
  // Each physics step.
  virtual void FixedUpdateUnique() {}
  // After _isCatch is set, before the catch listeners.
  virtual void OnCatchUnique() {}
  // After _isCatch is cleared and the release request ran.
  virtual void OnReleaseUnique() {}
  // Before the break listeners and before _isBroken is set.
  virtual void OnBreakUnique() {}
  // Humans and body parts only; damage is always 1.
  virtual void OnDamageUnique(int damage) {}
  // When the component is disabled.
  virtual void OnDisableUnique() {}
  // The body the web takes instead of this one; none = use _alternate.
  virtual CatchableObj* GetAlternateUnique() { return nullptr; }

  void OnDisable() override;

  void SetParent(GameObject* parent) { _parent = Ref<GameObject>(parent); }
  // True when the other side is on another enemy's layer ("Human1".."Human10").
  bool IsCollisionHuman(const Collision& collision) const;
  // Contact begin of a gimmick that hurts what it touches.
  void GimmickOnCollisionHuman(const Collision& collision, const glm::vec3& velocity, int damage);
  void InvokeBreakCallbacks();

  Ref<CatchableObj> _alternate;
  Ref<Transform> _catchWebParent;
  Ref<Rigidbody> _rigidbody;
  glm::vec3 _webScale{0.0f};
  glm::vec3 _webPosition{0.0f};
  glm::vec3 _webRotate{0.0f};
  bool _fixConnectedAnchor = false;
  glm::vec3 _connectedAnchor{0.0f};
  bool _catchable = true;
  bool _isCatch = false;
  bool _isBroken = false;
  Ref<GameObject> _parent;
  std::unique_ptr<CallbackList<>> _onBreakCallback;
  std::function<void()> _onDoReleaseCallback;
  bool _isInitialize = false;
  std::unique_ptr<CallbackList<>> _onInitialize;
  std::unique_ptr<CallbackList<>> _onCatch;
  glm::vec3 _beforevelocity{0.0f};
  float _fastSwipedTime = 0;
};

}  // namespace wf
