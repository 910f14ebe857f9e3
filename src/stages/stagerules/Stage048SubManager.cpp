/*
 * Fixes the bird on the head of target 0, then leaves it asleep until something enters its
 * trigger. The trigger's callback goes through TryStartAttack to wake it, and FixedUpdateUnique
 * steps the same _birdAttack.
 */
#include "stages/stagerules/Stage048SubManager.h"

#include "bodies/ChildTrigger.h"
#include "bodies/Human.h"
#include "bodies/HumanChild.h"
#include "platform/anim/Animator.h"
#include "platform/log/Log.h"
#include "platform/physics/Collider.h"
#include "stages/GameStage.h"

namespace wf {

WF_REGISTER_COMPONENT(Stage048SubManager)

void Stage048SubManager::Describe(ComponentFields<Stage048SubManager>& f) {
  f.Inherit<StageSubManager>();
  BirdAttack::DescribeFields(f, &Stage048SubManager::_birdAttack);
  f.Check([](const Stage048SubManager& m) { return CheckStageTargets(m._stage.Get(), 1, "_stage"); });
}

void Stage048SubManager::InitializeUnique() {
  Human* prey = stage() ? stage()->GetHuman(0) : nullptr;
  HumanChild* head = prey ? prey->GetParts(HumanParts::head) : nullptr;
  // A missing head is only logged: the trigger is still wired and the bird still put to sleep.
  if (head)
    _birdAttack.SetTarget(&head->transform());
  else
    Log::Error("Stage048SubManager " + gameObject().name() + ": " +
               (prey ? "target 0 has no head" : "the stage has no target 0") + "; the bird has no prey");
  // The collider is ignored, so whatever enters wakes the bird.
  if (ChildTrigger* t = _birdAttack.childTrigger())
    t->AddCallbackOnTriggerEnter(this, [this](Collider&) { TryStartAttack(); });
  _birdAttack.Sleep();
}

}  // namespace wf
