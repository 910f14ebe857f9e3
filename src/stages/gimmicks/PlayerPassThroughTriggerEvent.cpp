/*
 * Forwards the component's life cycle to the subclass hooks and latches the pass event. Start adds
 * the pass handler before InitializeUnique, which runs even when no point is set.
 */
#include "stages/gimmicks/PlayerPassThroughTriggerEvent.h"

#include "stages/gimmicks/GimmickSupport.h"

namespace wf {

void PlayerPassThroughTriggerEvent::Describe(ComponentFields<PlayerPassThroughTriggerEvent>& f) {
  f.RequiredField("_triggerPath", &PlayerPassThroughTriggerEvent::_triggerPath);
}

void PlayerPassThroughTriggerEvent::Awake() { AwakeUnique(); }

void PlayerPassThroughTriggerEvent::Start() {
  if (IPlayerPassPoint* point = _triggerPath.Value())
    point->AddOnPassCallback(this, [this] { OnPass(); });
  else
    gimmick::LogMissing("PlayerPassThroughTriggerEvent", gameObject(), "_triggerPath");
  InitializeUnique();
}

void PlayerPassThroughTriggerEvent::OnPass() {
  if (_isTrigger) return;  // a point passed twice fires the event once
  // Latched before the hook runs, so a pass raised from inside OnTriggerUnique is ignored too.
  _isTrigger = true;
  OnTriggerUnique();
}

void PlayerPassThroughTriggerEvent::Update() { UpdateUnique(); }

void PlayerPassThroughTriggerEvent::FixedUpdate() { FixedUpdateUnique(); }

}  // namespace wf
