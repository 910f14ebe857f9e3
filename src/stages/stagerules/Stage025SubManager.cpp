#include "stages/stagerules/Stage025SubManager.h"

namespace wf {

WF_REGISTER_COMPONENT(Stage025SubManager)

void Stage025SubManager::Describe(ComponentFields<Stage025SubManager>& f) { f.Inherit<CrankFloorRules>(); }

void Stage025SubManager::TurnRollers(TweenScheduler& tweens) {
  _tweenList.push_back(_drive.TurnRoller(tweens, _drive._roller, 360));
}

// Replaces the base's handler: every tween of the list dies, nothing else runs.
void Stage025SubManager::OnDisable() {
  for (TweenHandle& t : _tweenList) t.Kill();
  _tweenList.clear();
}

}  // namespace wf
