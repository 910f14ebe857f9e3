// EventTrigger: fires a callback list (designer entries and entries added by code) each time the
// initialiser it names (a stage, an enemy hub, an endless segment) runs its initialise list.
#pragma once
#include "foundation/IEventTrigger.h"
#include "foundation/IInitializer.h"
#include "foundation/InterfaceReference.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Reflection.h"

namespace wf {

class EventTrigger : public Behaviour, public IEventTrigger {
  WF_COMPONENT(EventTrigger)

 public:
  EventTriggerBase& eventTriggerBase() override { return _eventTriggerBase; }
  // Raises the trigger list; no once-only guard.
  void Initialize();

 protected:
  void Awake() override;

 private:
  InterfaceReference<IInitializer> _iInitializer;
  EventTriggerBase _eventTriggerBase;
};

}  // namespace wf
