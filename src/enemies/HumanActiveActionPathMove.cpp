/*
 * Moves the enemy by setting the speed of the cart it rides, not by moving the enemy's own
 * transform each frame. Starting sets _isActivePathMove, and while it is set each update renews
 * the cart speed and stills the body parts. Being caught or broken pauses the ride; standing up
 * again calls Resume, which restarts the cart and brings the enemy back to its place.
 */
#include "enemies/HumanActiveActionPathMove.h"

#include "bodies/Human.h"
#include "bodies/HumanChild.h"
#include "platform/log/Log.h"
#include "platform/paths/PathCart.h"
#include "platform/physics/Rigidbody.h"
#include "platform/tween/Tween.h"

namespace wf {

WF_REGISTER_COMPONENT(HumanActiveActionPathMove)

void HumanActiveActionPathMove::Describe(ComponentFields<HumanActiveActionPathMove>& f) {
  f.Inherit<HumanActiveAction>()
      .Field("_walkSpd", &HumanActiveActionPathMove::_walkSpd)
      .Field("_pathCart", &HumanActiveActionPathMove::_pathCart);
}

void HumanActiveActionPathMove::IniiializeUnique() {
  Human* human = _human.Get();
  if (!human) {
    Log::Error("humanが未設定なんだけどおお！？:" + gameObject().name());
    return;
  }
  // A missing cart is logged but does not stop the setup: the callbacks are still hooked, and
  // SetCartSpeed then does nothing.
  if (!_pathCart) Log::Error("HumanActiveActionPathMove " + gameObject().name() + ": _pathCart is not set");
  human->AddCallbackOnCatch(this, [this] { PauseUnique(); });
  human->AddOnBreakCallback(this, [this] { PauseUnique(); });
  human->AddOnStand(this, [this] { Resume(); });
}

void HumanActiveActionPathMove::StartActiveActionUnique() {
  if (!_isActivePathMove) _isActivePathMove = true;
}

void HumanActiveActionPathMove::UpdateActiveActionUnique() {
  if (!_isActivePathMove) return;
  // Written on each update, so a changed _walkSpd takes effect on the next frame.
  SetCartSpeed(_walkSpd);
  StopParts();
}

void HumanActiveActionPathMove::PauseUnique() {
  _isActivePathMove = false;
  // Clearing the flag only stops further updates from setting the speed; this zero is what tells
  // the cart to halt.
  SetCartSpeed(0);
}

void HumanActiveActionPathMove::Resume() {
  Human* human = _human.Get();
  if (!human) return;
  _isActivePathMove = true;
  SetCartSpeed(_walkSpd);
  human->SetIsFloorDead(false);
  human->EnableAnimation();
  if (Rigidbody* rb = human->GetRigidbody()) {
    // Clears the motion left from the fall, which would otherwise work against the move back
    // below.
    rb->SetVelocity(glm::vec3(0.0f));
    rb->SetAngularVelocity(glm::vec3(0.0f));
  }
  // Local zero is the origin of the enemy's parent, so the enemy glides back to its place even
  // while that parent travels. The link ties the tween to the enemy's object.
  Tween::LocalMove(Ref<Transform>(&human->transform()), glm::vec3(0.0f), SNAP_BACK_TIME)
      .SetLink(Ref<GameObject>(&human->gameObject()));
  StopParts();
}

void HumanActiveActionPathMove::StopParts() {
  if (Human* human = _human.Get())
    human->PartsActiion([](HumanChild& part) {
      // Parts without a rigidbody have no velocity to clear and are skipped.
      if (Rigidbody* rb = part.GetRigidbody()) {
        rb->SetVelocity(glm::vec3(0.0f));
        rb->SetAngularVelocity(glm::vec3(0.0f));
      }
    });
}

void HumanActiveActionPathMove::SetCartSpeed(float speed) {
  if (PathCart* cart = _pathCart.Get()) cart->SetSpeed(speed);
}

std::vector<std::string> HumanActiveActionPathMove::ConfigurationFaults() const {
  if (!_pathCart) return {"_pathCart: not set; the rider has nothing to ride"};
  // Reached only with a cart set, which makes the dereference valid.
  if (!_pathCart->path()) return {"_pathCart: its cart has no path"};
  return {};
}

}  // namespace wf
