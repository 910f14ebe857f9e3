// Component: a piece of behaviour or data owned by one GameObject. It has an enabled flag and the
// creation/enable/disable/destroy steps; Behaviour (below) adds the per-frame steps. Engine
// components (bodies, colliders, renderers) derive from Component, game classes from Behaviour.
#pragma once
#include <cstddef>
#include <new>
#include <string>
#include <vector>

#include "platform/scene/Object.h"
#include "platform/scene/Ref.h"

namespace wf {

class GameObject;
class Transform;
class World;
class ComponentType;
class Component;
void SetComponentType(Component* c, const ComponentType* type);

class Component : public Object {
 public:
  ~Component() override;

  // Components come and go while playing (a part breaking off gets a body and a collider): their
  // room comes from a process-wide pool, safe from any thread, so that takes no new heap once warm.
  static void* operator new(size_t size);
  static void operator delete(void* p) noexcept;
  // Over-aligned components are rare: they go to the heap as they are.
  static void* operator new(size_t size, std::align_val_t align) { return ::operator new(size, align); }
  static void operator delete(void* p, std::align_val_t align) noexcept { ::operator delete(p, align); }

  GameObject& gameObject() const { return *_gameObject; }
  Transform& transform() const;
  World& world() const;

  bool enabled() const { return _enabled; }
  // Toggling raises OnEnable / OnDisable when the object is active in the hierarchy.
  void SetEnabled(bool on);
  bool isActiveAndEnabled() const { return _enabledState; }
  // The requested destruction has run, or is queued.
  bool IsDestroyRequested() const { return _destroyRequested; }

  template <class T>
  T* GetComponent() const;

  // A Behaviour (per-frame and visibility steps): known without a cast.
  bool isBehaviour() const { return _isBehaviour; }

  // The registry entry this component was created through (none for unregistered types).
  const ComponentType* type() const { return _type; }

  // Lower runs first in creation and start steps (and among per-frame steps).
  virtual int ExecutionOrder() const { return 0; }

 protected:
  Component() = default;

  // Creation step: once, when the component first exists on an active object.
  virtual void Awake() {}
  // Runs when the component becomes enabled on an active object.
  virtual void OnEnable() {}
  // Runs when it stops being enabled-and-active, and before destruction.
  virtual void OnDisable() {}
  // Runs once when the component really goes away.
  virtual void OnDestroy() {}
  // The object's layer changed (engine components re-register filters).
  virtual void OnLayerChanged() {}
  // The object or an ancestor was re-parented.
  virtual void OnHierarchyChanged() {}

 private:
  friend class GameObject;
  friend class World;
  friend class Behaviour;
  friend void SetComponentType(Component* c, const ComponentType* type);
  GameObject* _gameObject = nullptr;
  const ComponentType* _type = nullptr;
  bool _enabled = true;
  bool _awoken = false;
  bool _enabledState = false;  // OnEnable ran and OnDisable has not
  bool _destroyRequested = false;
  bool _destroyStepsRun = false;  // OnDisable has been dealt with
  bool _destroyed = false;        // OnDestroy ran
  bool _isBehaviour = false;
};

}  // namespace wf
