#include "foundation/CloneSpawner.h"

#include "platform/scene/World.h"

namespace wf {

void CloneSpawner::Describe(ComponentFields<CloneSpawner>&) {}
WF_REGISTER_COMPONENT(CloneSpawner)

void CloneSpawner::Awake() {
  // Every finished scene load switches cloning off; the in-game controller turns it back on.
  world().sceneLoaded().Add(this, [this](const std::string&) { _isCloneSpawn = false; });
}

void CloneSpawner::Initialize() {
  _isCloneSpawn = true;
  _isInitialize = true;
}

void CloneSpawner::AddOnDestroy(Object* owner, std::function<void(CloneSpawner&)> handler) {
  _onDestroy->Add(owner, std::move(handler));
}

void CloneSpawner::OnDestroy() {
  World& w = world();
  // No copies while a scene unloads or the game shuts down.
  if (!_isCloneSpawn || !_isInitialize || !gameObject().parent() || w.IsUnloading()) return;
  GameObject* copy = w.Clone(gameObject());
  if (!copy) return;
  CloneSpawner* spawner = copy->GetComponent<CloneSpawner>();
  if (!spawner) return;
  spawner->_isCloneSpawn = true;
  spawner->_isInitialize = true;
  spawner->_onDestroy = _onDestroy;
  _onDestroy->Raise(*spawner);
}

}  // namespace wf
