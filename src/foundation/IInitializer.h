// The initialisation relay: a component that initialises late (a stage, a segment, a hub)
// exposes one list; its dependents add their own initialisation to it instead of initialising
// themselves. InitializerBase is the plain object the implementer owns.
#pragma once
#include <functional>

#include "platform/scene/CallbackList.h"
#include "platform/scene/Component.h"

namespace wf {

class IInitializer;

class InitializerBase {
 public:
  Component* MB = nullptr;
  IInitializer* Iinitializer = nullptr;
  CallbackList<> OnInitialize;
  InitializerBase* Initializer() { return this; }

  void Init(Component* mb, IInitializer* initializer) {
    MB = mb;
    Iinitializer = initializer;
  }
  void AddOnInitialize(std::function<void()> handler) { OnInitialize.Add(std::move(handler)); }
  void AddOnInitialize(Object* owner, std::function<void()> handler) {
    OnInitialize.Add(owner, std::move(handler));
  }
};

class IInitializer {
 public:
  virtual ~IInitializer() = default;
  // The implementer's relay object.
  virtual InitializerBase& Initializer() = 0;
  CallbackList<>& OnInitialize() { return Initializer().OnInitialize; }
  void AddOnInitialize(Object* owner, std::function<void()> handler) {
    Initializer().AddOnInitialize(owner, std::move(handler));
  }
};

}  // namespace wf
