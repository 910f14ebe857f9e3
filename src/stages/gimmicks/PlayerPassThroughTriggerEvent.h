// PlayerPassThroughTriggerEvent: the base of components that start something when the player
// rig passes a point of its run. Fires once (latched); subclasses override the *Unique hooks.
#pragma once
#include "foundation/InterfaceReference.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Reflection.h"
#include "stages/gimmicks/IPlayerPassPoint.h"

namespace wf {

class PlayerPassThroughTriggerEvent : public Behaviour {
  WF_COMPONENT(PlayerPassThroughTriggerEvent)
 public:
  bool IsTrigger() const { return _isTrigger; }

 protected:
  PlayerPassThroughTriggerEvent() = default;

  // At creation.
  virtual void AwakeUnique() {}
  // Before the first frame, after the pass handler is in place.
  virtual void InitializeUnique() {}
  // Once, when the player passes the point.
  virtual void OnTriggerUnique() {}
  // Every frame.
  virtual void UpdateUnique() {}
  // Every physics step.
  virtual void FixedUpdateUnique() {}

  void Awake() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;

  InterfaceReference<IPlayerPassPoint> _triggerPath;
  bool _isTrigger = false;

 private:
  void OnPass();
};

}  // namespace wf
