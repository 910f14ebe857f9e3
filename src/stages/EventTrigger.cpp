/*
 * Connects an initialiser's list to this object's own trigger list: Awake subscribes, and each run
 * of the initialiser's list then raises OnEventTrigger.
 */
#include "stages/EventTrigger.h"

#include "platform/log/Log.h"

namespace wf {

void EventTrigger::Describe(ComponentFields<EventTrigger>& f) {
  f.Field("_iInitializer", &EventTrigger::_iInitializer);
}
WF_REGISTER_COMPONENT(EventTrigger)

void EventTrigger::Awake() {
  _eventTriggerBase.Init(this, this);
  if (IInitializer* initializer = _iInitializer.Value()) {
    initializer->AddOnInitialize(this, [this] { Initialize(); });
  } else {
    // A missing initialiser is only logged; the trigger then fires solely when other code calls
    // Initialize.
    Log::Error("EventTrigger: _iInitializer names no initialiser on " + gameObject().name());
  }
}

void EventTrigger::Initialize() { _eventTriggerBase.OnEventTrigger.Raise(); }

}  // namespace wf
