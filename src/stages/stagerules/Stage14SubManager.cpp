/*
 * Hangs the first target by its left hand without the stage sub-manager base. Awake registers
 * Initialize with the stage, as the target is fetched from there. Initialize checks its inputs,
 * lets HangingHand::Hang do the joining, and then attaches the carried object. _state is shared
 * with Hang, and IsCatch reports from it.
 */
#include "stages/stagerules/Stage14SubManager.h"

#include "bodies/Human.h"
#include "bodies/HumanChild.h"
#include "platform/log/Log.h"
#include "stages/GameStage.h"
#include "stages/gimmicks/GimmickSupport.h"

namespace wf {

WF_REGISTER_COMPONENT(Stage14SubManager)

void Stage14SubManager::Describe(ComponentFields<Stage14SubManager>& f) {
  f.RequiredField("_stage", &Stage14SubManager::_stage)
      .Field("_handLChild", &Stage14SubManager::_handLChild)
      .RequiredField("_springjointL", &Stage14SubManager::_springjointL)
      .RequiredField("_jointLBreakTrigger", &Stage14SubManager::_jointLBreakTrigger);
}

void Stage14SubManager::Awake() {
  if (GameStage* s = _stage.Get())
    s->AddOnInitialize(this, [this] { Initialize(); });
  else
    gimmick::LogMissing("Stage14SubManager", gameObject(), "_stage");
}

void Stage14SubManager::Initialize() {
  if (_isInitialize) return;
  // Set before the checks, so a failed setup is not tried again.
  _isInitialize = true;
  GameStage* s = _stage.Get();
  Human* enemy = s ? s->GetHuman(0) : nullptr;
  SpringJoint* joint = _springjointL.Get();
  // Both are passed on by reference, so neither may be null past this point.
  if (!enemy || !joint) {
    Log::Error("Stage14SubManager " + gameObject().name() + ": " +
               (enemy ? "_springjointL is missing" : "the stage has no target 0") + "; nothing hangs");
    return;
  }
  // If the hand was not hung, the carried object stays where it is.
  if (!HangingHand::Hang(*this, *enemy, *joint, _jointLBreakTrigger.Get(), _state)) return;
  if (Transform* child = _handLChild.Get()) {
    // Must come before the local values below, which then place the object on the hand with zero
    // size.
    child->SetParent(&enemy->GetParts(HumanParts::handL)->transform(), true);
    child->SetLocalPosition(glm::vec3(0));
    child->SetLocalEulerAngles(glm::vec3(0));
    child->SetLocalScale(glm::vec3(0));
  }
}

}  // namespace wf
