#include "stages/stagerules/HangingHand.h"

#include "bodies/ChildTrigger.h"
#include "bodies/Human.h"
#include "bodies/HumanChild.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SpringJoint.h"

namespace wf {

bool HangingHand::Hang(Object& owner, Human& enemy, SpringJoint& joint, ChildTrigger* breakTrigger,
                       std::shared_ptr<State> state) {
  HumanChild* hand = enemy.GetParts(HumanParts::handL);
  Rigidbody* body = hand ? hand->GetRigidbody() : nullptr;
  if (!body) return false;
  joint.SetConnectedBody(body);
  hand->OnCatch();
  hand->SetIsFixMass(true);
  Ref<Human> who(&enemy);
  if (breakTrigger)
    breakTrigger->AddCallbackOnJointBreak(&owner, [who, state](float) {
      if (Human* h = who.Get()) Free(*h, *state);
    });
  enemy.SetIsOtherCatch(true);
  Ref<HumanChild> held(hand);
  enemy.AddCallbackOnRelease(&owner, [held, state] {
    if (HumanChild* h = held.Get(); h && state->isCatch) h->OnCatch();
  });
  return true;
}

void HangingHand::Free(Human& enemy, State& state) {
  HumanChild* hand = enemy.GetParts(HumanParts::handL);
  if (hand) hand->SetIsFixMass(false);
  enemy.ChangePartsMass();
  state.isCatch = false;
  enemy.SetIsOtherCatch(false);
  // The rope held the hand; with the rope gone nothing does, so the hand is let go. Left marked
  // as held, the enemy would count as held for good and never come within the web's reach again.
  if (hand && hand->IsCatch()) hand->OnRelease();
}

}  // namespace wf
