// CrankFloorRules: the shared body of the crank-floor stages. The crank gimmick's mechanism runs
// from the stage's initialisation with the stage's first target riding the floor: the enemy
// becomes a child of the floor where it stands and goes back under the stage when the web
// catches it. The stage says how its rollers turn, whether the floor follows the floor point on
// z as well as x, and whether a broken rider also goes back under the stage.
#pragma once
#include <string>
#include <vector>

#include "bodies/Human.h"
#include "stages/StageSubManager.h"
#include "stages/gimmicks/CrankDrive.h"
#include "stages/gimmicks/GimmickState.h"

namespace wf {

class TweenScheduler;

class CrankFloorRules : public StageSubManager, public GimmickState {
  WF_COMPONENT(CrankFloorRules)

 public:
  const char* GimmickKind() const override { return "RepeatableMove"; }
  std::string GimmickStateName() const override { return _human ? "carrying" : "running"; }
  Transform* GimmickTransform() override;
  Human* Rider() const { return _human.Get(); }
  // For the asset validator: a stage without a target hub leaves the floor without its rider.
  std::vector<std::string> ConfigurationFaults() const;

 protected:
  CrankFloorRules() = default;
  virtual const char* Kind() const = 0;
  // Starts the rollers' endless turns (kept in _tweenList).
  virtual void TurnRollers(TweenScheduler& tweens) = 0;
  virtual bool FollowZ() const = 0;
  virtual bool HomeOnBreak() const = 0;

  void InitializeUnique() override;
  void UpdateUnique() override { _drive.Step(FollowZ()); }

  CrankDrive _drive;
  Ref<Human> _human;
};

}  // namespace wf
