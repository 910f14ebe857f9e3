// The event relay: the same shape as the initialisation relay, for a one-shot trigger event
// (the stage's event trigger raises it once; enemy action handlers subscribe).
#pragma once
#include <functional>

#include "platform/scene/CallbackList.h"
#include "platform/scene/Component.h"

namespace wf {

class IEventTrigger;

class EventTriggerBase {
 public:
  Component* MB = nullptr;
  IEventTrigger* iEventTrigger = nullptr;
  CallbackList<> OnEventTrigger;
  EventTriggerBase* eventTriggerBase() { return this; }

  void Init(Component* mb, IEventTrigger* trigger) {
    MB = mb;
    iEventTrigger = trigger;
  }
  void AddOnEventTrigger(std::function<void()> handler) { OnEventTrigger.Add(std::move(handler)); }
  void AddOnEventTrigger(Object* owner, std::function<void()> handler) {
    OnEventTrigger.Add(owner, std::move(handler));
  }
};

class IEventTrigger {
 public:
  virtual ~IEventTrigger() = default;
  // The implementer's relay object.
  virtual EventTriggerBase& eventTriggerBase() = 0;
  CallbackList<>& OnEventTrigger() { return eventTriggerBase().OnEventTrigger; }
  void AddOnEventTrigger(Object* owner, std::function<void()> handler) {
    eventTriggerBase().AddOnEventTrigger(owner, std::move(handler));
  }
};

}  // namespace wf
