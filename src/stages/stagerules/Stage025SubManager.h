// Stage025SubManager: a crank floor that slides back and forth along x with the stage's first
// target on it. One roller; its own disable handler kills the roller's tween.
#pragma once
#include "stages/stagerules/CrankFloorRules.h"

namespace wf {

class Stage025SubManager : public CrankFloorRules {
  WF_COMPONENT(Stage025SubManager)

 protected:
  const char* Kind() const override { return "Stage025SubManager"; }
  void TurnRollers(TweenScheduler& tweens) override;
  bool FollowZ() const override { return false; }
  bool HomeOnBreak() const override { return false; }
  void OnDisable() override;
};

}  // namespace wf
