/*
 * Registers the cannon with the inherited fields and adds none.
 */
#include "stages/stagerules/Stage15SubManager.h"

namespace wf {

WF_REGISTER_COMPONENT(Stage15SubManager)

void Stage15SubManager::Describe(ComponentFields<Stage15SubManager>& f) { f.Inherit<TurningCannon>(); }

}  // namespace wf
