/*
 * Turns the drive's own roller by -360 and the optional second one by 360; both tweens go into
 * _tweenList, and the floor runs without _roller2.
 */
#include "stages/stagerules/Stage035SubManager.h"

namespace wf {

WF_REGISTER_COMPONENT(Stage035SubManager)

void Stage035SubManager::Describe(ComponentFields<Stage035SubManager>& f) {
  f.Inherit<CrankFloorRules>().Field("_roller2", &Stage035SubManager::_roller2);
}

void Stage035SubManager::TurnRollers(TweenScheduler& tweens) {
  _tweenList.push_back(_drive.TurnRoller(tweens, _drive._roller, -360));
  if (_roller2) _tweenList.push_back(_drive.TurnRoller(tweens, _roller2, 360));
}

}  // namespace wf
