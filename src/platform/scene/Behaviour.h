// Behaviour: the scripted-component base of every game class. Adds Start and the per-frame,
// physics-step, contact, trigger, joint and visibility hooks, and routines (C++20 coroutines
// that resume once per frame or when an operation completes).
#pragma once
#include <coroutine>
#include <functional>
#include <memory>

#include "platform/scene/Component.h"
#include "platform/scene/Routine.h"

namespace wf {

struct Collision;
class Collider;

class Behaviour : public Component {
 public:
  Behaviour() { _isBehaviour = true; }
  ~Behaviour() override;

  // Starts a routine on this behaviour; it stops when the behaviour's object is deactivated or
  // destroyed. Returns false (and drops the routine) when the object is inactive.
  bool StartRoutine(Routine routine);
  void StopAllRoutines();

  // Start step: once, before the first physics or per-frame step, after every creation step of
  // the same load; postponed while inactive.
  virtual void Start() {}
  // Each fixed physics step, before the simulation.
  virtual void FixedUpdate();
  // Each frame.
  virtual void Update();
  // Each frame after tweens and routines (the camera rig).
  virtual void LateUpdate();

  // Contacts: after the physics step, for colliders on this object or on a body it carries.
  virtual void OnCollisionEnter(const Collision& c) {}
  virtual void OnCollisionStay(const Collision& c) {}
  virtual void OnCollisionExit(const Collision& c) {}
  // Triggers: the other collider.
  virtual void OnTriggerEnter(Collider& other) {}
  virtual void OnTriggerStay(Collider& other) {}
  virtual void OnTriggerExit(Collider& other) {}
  // A joint on this object broke with this force; the joint is gone afterwards.
  virtual void OnJointBreak(float breakForce) {}
  // Visibility of a renderer on this object against the cameras.
  virtual void OnBecameVisible() {}
  virtual void OnBecameInvisible() {}
  // Once per camera about to draw a renderer of this object.
  virtual void OnWillRenderObject();
  // False once the base (empty) will-render hook ran: the visibility pass stops calling it.
  bool wantsWillRender() const { return _hooks & kWillRender; }

 private:
  friend class World;
  enum Hook : uint8_t { kFixed = 1, kUpdate = 2, kLate = 4, kWillRender = 8 };
  uint8_t _hooks = kFixed | kUpdate | kLate | kWillRender;  // cleared when the base (empty) hook runs
  bool _started = false;
  bool _queuedForStart = false;
  bool _dead = false;  // its destroy steps ran: the world drops it from every list
  struct RunningRoutine {
    Routine::Handle handle;
    uint64_t frame;  // the frame it last ran in: it resumes in a later one
  };
  std::vector<RunningRoutine> _routines;
};

// The component as a Behaviour, or null; no cast through the type tree.
inline Behaviour* AsBehaviour(Component* c) {
  return c && c->isBehaviour() ? static_cast<Behaviour*>(c) : nullptr;
}

}  // namespace wf
