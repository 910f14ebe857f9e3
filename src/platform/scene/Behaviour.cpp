#include "platform/scene/Behaviour.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

namespace wf {

Behaviour::~Behaviour() {
  for (auto& r : _routines) r.handle.destroy();
}

// The base hooks do nothing: the first call takes the behaviour off that hook's list, so only
// behaviours that override a hook cost anything per frame.
void Behaviour::FixedUpdate() {
  _hooks &= ~kFixed;
  world().MarkListsDirty();
}
void Behaviour::Update() {
  _hooks &= ~kUpdate;
  world().MarkListsDirty();
}
void Behaviour::LateUpdate() {
  _hooks &= ~kLate;
  world().MarkListsDirty();
}
void Behaviour::OnWillRenderObject() { _hooks &= ~kWillRender; }

bool Behaviour::StartRoutine(Routine routine) {
  if (!gameObject().activeInHierarchy() || IsDestroyRequested()) return false;
  return world().StartRoutine(this, routine.Release());
}

void Behaviour::StopAllRoutines() {
  for (auto& r : _routines) r.handle.destroy();
  _routines.clear();
}

}  // namespace wf
