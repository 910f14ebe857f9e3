// StageSubManager: the base of per-stage rule components and of the endless run manager. It
// registers its own initialisation on its stage's initialise list and owns a list of tweens that
// are killed when it is disabled. Subclasses override the *Unique hooks only.
#pragma once
#include <vector>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Reflection.h"
#include "platform/tween/TweenHandle.h"

namespace wf {

class GameStage;

class StageSubManager : public Behaviour {
  WF_COMPONENT(StageSubManager)

 public:
  void Initialize();
  bool IsInitialize() const { return _isInitialize; }
  GameStage* stage() const;

 protected:
  StageSubManager() = default;

  // At creation, after the manager has registered with its stage.
  virtual void AwakeUnique() {}
  // Once, when the stage initialises.
  virtual void InitializeUnique() {}
  // Every frame (not gated by initialisation).
  virtual void UpdateUnique() {}
  // Every physics step (not gated by initialisation).
  virtual void FixedUpdateUnique() {}
  // When the manager is disabled, after its tweens were killed.
  virtual void OnDisableUnique() {}

  void Awake() override;
  void Update() override;
  void FixedUpdate() override;
  void OnDisable() override;
  void KillAllTween();

  Ref<GameStage> _stage;
  bool _isInitialize = false;
  std::vector<TweenHandle> _tweenList;
  bool _hasTweenList = false;
};

}  // namespace wf
