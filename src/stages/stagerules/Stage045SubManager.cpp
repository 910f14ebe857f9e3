/*
 * Registers the cannon and exposes its aim next to the inherited fields.
 */
#include "stages/stagerules/Stage045SubManager.h"

namespace wf {

WF_REGISTER_COMPONENT(Stage045SubManager)

void Stage045SubManager::Describe(ComponentFields<Stage045SubManager>& f) {
  f.Inherit<TurningCannon>().Field("_cannonRotate", &Stage045SubManager::_cannonRotate);
}

}  // namespace wf
