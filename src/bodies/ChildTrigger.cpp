/*
 * Turns the engine's notifications about one object into callbacks for other objects. Registration
 * runs through Add into the list for that event, and the On... overrides pass their argument
 * through Raise to the same list. The two halves meet only in those lists, so a notification
 * nobody registered for ends at a null check and costs no allocation.
 */
#include "bodies/ChildTrigger.h"

#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"

namespace wf {

WF_REGISTER_COMPONENT(ChildTrigger)

void ChildTrigger::Describe(ComponentFields<ChildTrigger>& f) { f.Field("_rigidbody", &ChildTrigger::_rigidbody); }

template <class... A>
void ChildTrigger::Add(List<A...>& list, Object* owner, std::function<void(A...)> handler) {
  if (!list) list = std::make_unique<CallbackList<A...>>();
  // A null owner picks the list's ownerless overload, so an empty Ref is not passed as an owner.
  if (owner)
    list->Add(Ref<Object>(owner), std::move(handler));
  else
    list->Add(std::move(handler));
}

// Callers spell out A because a plain argument would be deduced as Collider, which conflicts with
// the Collider& in the list's type. Naming the reference also hands the collider or collision to
// Raise by reference, not as a copy.
template <class... A>
void ChildTrigger::Raise(List<A...>& list, A... args) {
  if (list) list->Raise(args...);
}

void ChildTrigger::AddCallbackOnTriggerEnter(Object* o, std::function<void(Collider&)> h) {
  Add(_onTriggerEnter, o, std::move(h));
}
void ChildTrigger::AddCallbackOnTriggerStay(Object* o, std::function<void(Collider&)> h) {
  Add(_onTriggerStay, o, std::move(h));
}
void ChildTrigger::AddCallbackOnTriggerExit(Object* o, std::function<void(Collider&)> h) {
  Add(_onTriggerExit, o, std::move(h));
}
void ChildTrigger::AddCallbackOnCollisionEnter(Object* o, std::function<void(const Collision&)> h) {
  Add(_onCollisionEnter, o, std::move(h));
}
void ChildTrigger::AddCallbackOnCollisionStay(Object* o, std::function<void(const Collision&)> h) {
  Add(_onCollisionStay, o, std::move(h));
}
void ChildTrigger::AddCallbackOnCollisionExit(Object* o, std::function<void(const Collision&)> h) {
  Add(_onCollisionExit, o, std::move(h));
}
void ChildTrigger::AddCallbackOnJointBreak(Object* o, std::function<void(float)> h) {
  Add(_onJointBreak, o, std::move(h));
}
void ChildTrigger::AddOnBecameVisible(Object* o, std::function<void()> h) {
  Add(_onBecameVisible, o, std::move(h));
}
void ChildTrigger::AddOnBecameInVisible(Object* o, std::function<void()> h) {
  Add(_onBecameInvisible, o, std::move(h));
}
void ChildTrigger::AddOnWillRenderObject(Object* o, std::function<void()> h) {
  Add(_onWillRenderObject, o, std::move(h));
}

Rigidbody* ChildTrigger::GetRigidBody() {
  // The lookup runs while the reference is empty and its result is kept. A miss is not remembered,
  // so a body added later is still found by a later call.
  if (!_rigidbody) _rigidbody = Ref<Rigidbody>(gameObject().GetComponent<Rigidbody>());
  return _rigidbody.Get();
}

void ChildTrigger::OnTriggerEnter(Collider& other) { Raise<Collider&>(_onTriggerEnter, other); }
void ChildTrigger::OnTriggerStay(Collider& other) { Raise<Collider&>(_onTriggerStay, other); }
void ChildTrigger::OnTriggerExit(Collider& other) { Raise<Collider&>(_onTriggerExit, other); }
void ChildTrigger::OnCollisionEnter(const Collision& c) { Raise<const Collision&>(_onCollisionEnter, c); }
void ChildTrigger::OnCollisionStay(const Collision& c) { Raise<const Collision&>(_onCollisionStay, c); }
void ChildTrigger::OnCollisionExit(const Collision& c) { Raise<const Collision&>(_onCollisionExit, c); }
void ChildTrigger::OnJointBreak(float breakForce) { Raise<float>(_onJointBreak, breakForce); }
void ChildTrigger::OnBecameVisible() { Raise<>(_onBecameVisible); }
void ChildTrigger::OnBecameInvisible() { Raise<>(_onBecameInvisible); }
void ChildTrigger::OnWillRenderObject() { Raise<>(_onWillRenderObject); }

}  // namespace wf
