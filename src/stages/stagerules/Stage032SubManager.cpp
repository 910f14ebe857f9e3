/*
 * Passes its joint, break trigger and hand object to HangingHand when the stage initialises; the
 * callbacks set up there do the rest. They share _state with this manager, so IsCatch turns false
 * once the rope's break has run Free.
 */
#include "stages/stagerules/Stage032SubManager.h"

#include "stages/GameStage.h"

namespace wf {

WF_REGISTER_COMPONENT(Stage032SubManager)

void Stage032SubManager::Describe(ComponentFields<Stage032SubManager>& f) {
  f.Inherit<StageSubManager>()
      .Field("_handLChild", &Stage032SubManager::_handLChild)
      .RequiredField("_springjointL", &Stage032SubManager::_springjointL)
      .RequiredField("_jointLBreakTrigger", &Stage032SubManager::_jointLBreakTrigger)
      .Check([](const Stage032SubManager& m) { return CheckStageTargets(m._stage.Get(), 1, "_stage"); });
}

void Stage032SubManager::InitializeUnique() {
  HangingHand::HangFirstTarget(*this, "Stage032SubManager", stage(), _springjointL.Get(),
                               _jointLBreakTrigger.Get(), _handLChild.Get(), _state);
}

}  // namespace wf
