/*
 * Hangs the stage's first target on a spring joint when the stage sets up. The work is done by
 * HangingHand::Hang, which shares _state with this object, and IsCatch reads its flag from there.
 * The carried object is attached only if Hang succeeds.
 */
#include "stages/stagerules/Stage032SubManager.h"

#include "bodies/Human.h"
#include "bodies/HumanChild.h"
#include "platform/log/Log.h"
#include "stages/GameStage.h"

namespace wf {

WF_REGISTER_COMPONENT(Stage032SubManager)

void Stage032SubManager::Describe(ComponentFields<Stage032SubManager>& f) {
  f.Inherit<StageSubManager>()
      .Field("_handLChild", &Stage032SubManager::_handLChild)
      .RequiredField("_springjointL", &Stage032SubManager::_springjointL)
      .RequiredField("_jointLBreakTrigger", &Stage032SubManager::_jointLBreakTrigger);
}

void Stage032SubManager::InitializeUnique() {
  GameStage* s = stage();
  Human* enemy = s ? s->GetHuman(0) : nullptr;
  SpringJoint* joint = _springjointL.Get();
  if (!enemy || !joint) {
    // The target is tested first, so if both are missing the message names the target.
    Log::Error("Stage032SubManager " + gameObject().name() + ": " +
               (enemy ? "_springjointL is missing" : "the stage has no target 0") + "; nothing hangs");
    return;
  }
  if (!HangingHand::Hang(*this, *enemy, *joint, _jointLBreakTrigger.Get(), _state)) return;
  if (Transform* child = _handLChild.Get()) {
    child->SetParent(&enemy->GetParts(HumanParts::handL)->transform(), true);
    // Local values are relative to the parent, so they are set after SetParent. Zero position and
    // angles put the object exactly on the hand, and zero scale gives it no visible size.
    child->SetLocalPosition(glm::vec3(0));
    child->SetLocalEulerAngles(glm::vec3(0));
    child->SetLocalScale(glm::vec3(0));
  }
}

}  // namespace wf
