// ChildTrigger: re-publishes the contact, trigger, visibility and joint-break notifications of
// its own object as callback lists, so a component higher up (a human, a hub) can react to a
// child collider or renderer. Owns only its lists; each is made by its first add.
#pragma once
#include <functional>
#include <memory>

#include "platform/scene/Behaviour.h"
#include "platform/scene/CallbackList.h"
#include "platform/scene/Reflection.h"

namespace wf {

class Rigidbody;
class Collider;
struct Collision;

class ChildTrigger : public Behaviour {
  WF_COMPONENT(ChildTrigger)
 public:
  void AddCallbackOnTriggerEnter(Object* owner, std::function<void(Collider&)> handler);
  void AddCallbackOnTriggerStay(Object* owner, std::function<void(Collider&)> handler);
  void AddCallbackOnTriggerExit(Object* owner, std::function<void(Collider&)> handler);
  void AddCallbackOnCollisionEnter(Object* owner, std::function<void(const Collision&)> handler);
  void AddCallbackOnCollisionStay(Object* owner, std::function<void(const Collision&)> handler);
  void AddCallbackOnCollisionExit(Object* owner, std::function<void(const Collision&)> handler);
  void AddCallbackOnJointBreak(Object* owner, std::function<void(float)> handler);
  void AddOnBecameVisible(Object* owner, std::function<void()> handler);
  void AddOnBecameInVisible(Object* owner, std::function<void()> handler);
  void AddOnWillRenderObject(Object* owner, std::function<void()> handler);

  // The configured body, else the one on this object (none when there is neither).
  Rigidbody* GetRigidBody();

  void OnTriggerEnter(Collider& other) override;
  void OnTriggerStay(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
  void OnCollisionEnter(const Collision& c) override;
  void OnCollisionStay(const Collision& c) override;
  void OnCollisionExit(const Collision& c) override;
  void OnJointBreak(float breakForce) override;
  void OnBecameVisible() override;
  void OnBecameInvisible() override;
  void OnWillRenderObject() override;

 private:
  template <class... A>
  using List = std::unique_ptr<CallbackList<A...>>;
  template <class... A>
  static void Add(List<A...>& list, Object* owner, std::function<void(A...)> handler);
  template <class... A>
  static void Raise(List<A...>& list, A... args);

  Ref<Rigidbody> _rigidbody;
  List<Collider&> _onTriggerEnter, _onTriggerStay, _onTriggerExit;
  List<const Collision&> _onCollisionEnter, _onCollisionStay, _onCollisionExit;
  List<float> _onJointBreak;
  List<> _onBecameVisible, _onBecameInvisible, _onWillRenderObject;
};

}  // namespace wf
