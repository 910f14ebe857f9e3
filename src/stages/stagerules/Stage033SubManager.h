// Stage033SubManager: a stage with a sky cannon of its own. The cannon behaves as the cannon
// gimmick does (the enemy is fired off on the ball and stays on it); it is set up when the stage
// initialises, puts the enemy's base on the ball directly, and its shot sequence dies with it.
#pragma once
#include "stages/StageSubManager.h"
#include "stages/gimmicks/GimmickState.h"
#include "stages/gimmicks/SkyCannon.h"

namespace wf {

class Stage033SubManager : public StageSubManager, public GimmickState {
  WF_COMPONENT(Stage033SubManager)

 public:
  // The bot and the dump see it as the cannon it is.
  const char* GimmickKind() const override { return "GimmickCannonSky"; }
  std::string GimmickStateName() const override { return _cannon.StateName(); }
  Transform* GimmickTransform() override;
  bool IsShot() const { return _cannon.IsShot(); }
  const SequenceHandle& sequence() const { return _cannon.sequence(); }

 protected:
  void InitializeUnique() override;
  void OnDisableUnique() override { _cannon.Kill(); }

 private:
  SkyCannon _cannon;
};

}  // namespace wf
