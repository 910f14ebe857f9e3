/*
 * Counts broken joints and weakens the first target when the count runs out. InitializeUnique
 * hooks every listed trigger to OnRopeBreak, which shares _ropeNum among them.
 */
#include "stages/stagerules/Stage046SubManager.h"

#include "bodies/ChildTrigger.h"
#include "bodies/Human.h"
#include "stages/GameStage.h"

namespace wf {

WF_REGISTER_COMPONENT(Stage046SubManager)

void Stage046SubManager::Describe(ComponentFields<Stage046SubManager>& f) {
  f.Inherit<StageSubManager>()
      .RequiredField("_childTriggerList", &Stage046SubManager::_childTriggerList)
      .Field("_ropeNum", &Stage046SubManager::_ropeNum);
}

void Stage046SubManager::InitializeUnique() {
  for (auto& t : _childTriggerList)
    if (ChildTrigger* trigger = t.Get()) trigger->AddCallbackOnJointBreak(this, [this](float) { OnRopeBreak(); });
}

void Stage046SubManager::OnRopeBreak() {
  --_ropeNum;
  // Starting from 2, the first break leaves 1 and stops here; the second leaves 0 and lowers the
  // toughness.
  if (_ropeNum > 0) return;
  GameStage* s = stage();
  if (Human* h = s ? s->GetHuman(0) : nullptr) h->SetToughness(LOOSE_TOUGHNESS);
}

}  // namespace wf
