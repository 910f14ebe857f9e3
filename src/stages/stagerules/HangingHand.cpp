/*
 * Hangs an enemy's left hand on a spring joint and undoes it when the joint breaks. Hang does the
 * wiring and leaves two callbacks behind that share one State: the break callback runs Free, and
 * the release callback takes the hand again as long as isCatch is true.
 */
#include "stages/stagerules/HangingHand.h"

#include "bodies/ChildTrigger.h"
#include "bodies/Human.h"
#include "bodies/HumanChild.h"
#include "platform/log/Log.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SpringJoint.h"
#include "stages/GameStage.h"

namespace wf {

void HangingHand::Hold(HumanChild& hand, State& state) {
  // The flag is up only during OnCatch, so a catch callback running inside that call can tell the
  // rope's hold from the web's; Stage041SubManager::OnCatch returns early on it.
  state.holding = true;
  hand.OnCatch();
  state.holding = false;
}

bool HangingHand::Hang(Object& owner, Human& enemy, SpringJoint& joint, ChildTrigger* breakTrigger,
                       std::shared_ptr<State> state) {
  HumanChild* hand = enemy.GetParts(HumanParts::handL);
  Rigidbody* body = hand ? hand->GetRigidbody() : nullptr;
  if (!body) return false;
  joint.SetConnectedBody(body);
  Hold(*hand, *state);
  hand->SetIsFixMass(true);
  Ref<Human> who(&enemy);
  // The trigger is optional: without it the enemy still hangs, but a break never reaches Free. The
  // callback holds a Ref and a share of the state, so it can outlive the caller's own pointers.
  if (breakTrigger)
    breakTrigger->AddCallbackOnJointBreak(&owner, [who, state](float) {
      if (Human* h = who.Get()) Free(*h, *state);
    });
  enemy.SetIsOtherCatch(true);
  Ref<HumanChild> held(hand);
  enemy.AddCallbackOnRelease(&owner, [held, state] {
    if (HumanChild* h = held.Get(); h && state->isCatch) Hold(*h, *state);
  });
  return true;
}

void HangingHand::HangFirstTarget(Component& owner, const char* kind, GameStage* stage, SpringJoint* joint,
                                  ChildTrigger* breakTrigger, Transform* handLChild,
                                  std::shared_ptr<State> state) {
  Human* enemy = stage ? stage->GetHuman(0) : nullptr;
  if (!enemy || !joint) {
    Log::Error(std::string(kind) + " " + owner.gameObject().name() + ": " +
               (enemy ? "_springjointL is missing" : "the stage has no target 0") + "; nothing hangs");
    return;
  }
  // Hang returns true only when the left hand exists, which is why the next line can use GetParts
  // without a null check.
  if (!Hang(owner, *enemy, *joint, breakTrigger, std::move(state)) || !handLChild) return;
  handLChild->SetParent(&enemy->GetParts(HumanParts::handL)->transform(), true);
  handLChild->SetLocalPosition(glm::vec3(0));
  handLChild->SetLocalEulerAngles(glm::vec3(0));
  handLChild->SetLocalScale(glm::vec3(0));
}

void HangingHand::Free(Human& enemy, State& state) {
  HumanChild* hand = enemy.GetParts(HumanParts::handL);
  if (hand) hand->SetIsFixMass(false);
  enemy.ChangePartsMass();
  // Must be cleared before the hand's OnRelease below: a release callback that still saw isCatch
  // true would take the hand straight back.
  state.isCatch = false;
  enemy.SetIsOtherCatch(false);
  // The rope held the hand; with the rope gone nothing does, so the hand is let go. Left marked
  // as held, the enemy would count as held for good and never come within the web's reach again.
  if (hand && hand->IsCatch()) hand->OnRelease();
}

}  // namespace wf
