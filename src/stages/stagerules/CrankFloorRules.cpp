/*
 * Runs a crank floor from the stage's initialisation. InitializeUnique starts the shared _drive,
 * lets the derived class turn its rollers, then seats target 0 on the floor; UpdateUnique steps
 * that same drive afterwards. _human is filled only when a rider was found, and the gimmick state
 * name is read from it.
 */
#include "stages/stagerules/CrankFloorRules.h"

#include "bodies/Human.h"
#include "bodies/HumanHub.h"
#include "platform/log/Log.h"
#include "platform/scene/World.h"
#include "platform/tween/TweenScheduler.h"
#include "stages/GameStage.h"

namespace wf {

void CrankFloorRules::Describe(ComponentFields<CrankFloorRules>& f) {
  f.Inherit<StageSubManager>();
  CrankDrive::Describe(f, &CrankFloorRules::_drive);
}

Transform* CrankFloorRules::GimmickTransform() {
  Transform* floor = _drive._moveFloor.Get();
  // Falls back to this component's own transform, so the caller gets a usable pointer even with no
  // floor set.
  return floor ? floor : &transform();
}

std::vector<std::string> CrankFloorRules::ConfigurationFaults() const {
  const GameStage* s = stage();
  if (!s) return {};  // the missing _stage is reported on its own
  for (const Ref<HumanHub>& hub : s->targetHumanHubList())
    if (hub) return {};
  return {std::string("_stage: ") + s->gameObject().name() +
          " names no target hub in _targethumanhubList; the floor's rider is the stage's target 0"};
}

void CrankFloorRules::InitializeUnique() {
  // If the drive does not start, no roller turns and no rider is seated.
  if (!_drive.Start(*this, Kind())) return;
  if (auto* tweens = world().GetSystem<TweenScheduler>()) TurnRollers(*tweens);
  GameStage* s = stage();
  Human* rider = s ? s->GetHuman(0) : nullptr;
  if (!rider) {
    Log::Error(std::string(Kind()) + " " + gameObject().name() +
               ": the stage has no target 0; the floor runs empty");
    return;
  }
  _human = Ref<Human>(rider);
  _drive.Ride(*this, *rider, &s->transform(), HomeOnBreak());
}

}  // namespace wf
