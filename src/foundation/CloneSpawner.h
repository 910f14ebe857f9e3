// CloneSpawner: replaces its object by a copy when the object is destroyed while parented to
// something else (the web objects that ride a caught body). Copies share one destroy list, so
// every later generation tells the same handlers.
#pragma once
#include <functional>
#include <memory>

#include "platform/scene/Behaviour.h"
#include "platform/scene/CallbackList.h"
#include "platform/scene/Reflection.h"

namespace wf {

class CloneSpawner : public Behaviour {
  WF_COMPONENT(CloneSpawner)

 public:
  using DestroyList = CallbackList<CloneSpawner&>;

  void Initialize();
  void AddOnDestroy(Object* owner, std::function<void(CloneSpawner&)> handler);
  void SetDestroyEvent(std::shared_ptr<DestroyList> list) { _onDestroy = std::move(list); }
  void SetIsCloneSpawn(bool on) { _isCloneSpawn = on; }
  bool IsCloneSpawn() const { return _isCloneSpawn; }
  bool IsInitialize() const { return _isInitialize; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  std::shared_ptr<DestroyList> _onDestroy = std::make_shared<DestroyList>();
  bool _isCloneSpawn = false;
  bool _isInitialize = false;
};

}  // namespace wf
