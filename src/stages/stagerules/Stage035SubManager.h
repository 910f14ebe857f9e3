// Stage035SubManager: a crank floor that goes round with the stage's first target on it, driven
// by two rollers turning opposite ways. The rider goes back under the stage when the web catches
// it or when it breaks.
#pragma once
#include "stages/stagerules/CrankFloorRules.h"

namespace wf {

class Stage035SubManager : public CrankFloorRules {
  WF_COMPONENT(Stage035SubManager)

 protected:
  const char* Kind() const override { return "Stage035SubManager"; }
  void TurnRollers(TweenScheduler& tweens) override;
  bool FollowZ() const override { return true; }
  bool HomeOnBreak() const override { return true; }

 private:
  Ref<Transform> _roller2;
};

}  // namespace wf
