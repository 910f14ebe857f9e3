/*
 * Turns the engine's callbacks into the subclass hooks and runs the one-time set-up from the
 * stage's initialise list. Awake registers Initialize there before AwakeUnique runs, and
 * Initialize opens the tween list that OnDisable later empties.
 */
#include "stages/StageSubManager.h"

#include "platform/log/Log.h"
#include "stages/GameStage.h"

namespace wf {

// The base is not placed on objects itself; subclasses take its fields with Inherit.
void StageSubManager::Describe(ComponentFields<StageSubManager>& f) {
  f.Field("_stage", &StageSubManager::_stage);
}

GameStage* StageSubManager::stage() const { return _stage.Get(); }

void StageSubManager::Awake() {
  if (GameStage* s = _stage.Get()) {
    s->AddOnInitialize(this, [this] { Initialize(); });
  } else {
    Log::Error("StageSubManager: _stage is not set on " + gameObject().name());
  }
  AwakeUnique();
}

void StageSubManager::Update() { UpdateUnique(); }

void StageSubManager::FixedUpdate() { FixedUpdateUnique(); }

void StageSubManager::Initialize() {
  // A direct call may come as well as the stage's; a second pass would drop tween handles without
  // killing them.
  if (_isInitialize) return;
  _isInitialize = true;
  _tweenList.clear();
  _hasTweenList = true;
  InitializeUnique();
}

void StageSubManager::OnDisable() {
  KillAllTween();
  OnDisableUnique();
}

void StageSubManager::KillAllTween() {
  if (!_hasTweenList) return;
  while (!_tweenList.empty()) {
    // The handle leaves the list before its kill, so the loop holds even if the kill changes the
    // list.
    TweenHandle t = _tweenList.back();
    _tweenList.pop_back();
    t.Kill();
  }
}

}  // namespace wf
