/*
 * Holds the cart at speed 0 until the trigger hook gives it _defaultSpd. With _isPlayerSpd on,
 * UpdateUnique then overwrites that with the speed of the player's cart.
 */
#include "stages/gimmicks/LookAtPathMove.h"

#include "foundation/GameDataManager.h"
#include "platform/paths/PathCart.h"
#include "platform/scene/GameObject.h"

namespace wf {

WF_REGISTER_COMPONENT(LookAtPathMove)

void LookAtPathMove::Describe(ComponentFields<LookAtPathMove>& f) {
  f.Inherit<PlayerPassThroughTriggerEvent>()
      .RequiredField("_pathCart", &LookAtPathMove::_pathCart)
      .Field("_isPlayerSpd", &LookAtPathMove::_isPlayerSpd)
      .Field("_defaultSpd", &LookAtPathMove::_defaultSpd);
}

namespace {
// The cart the player rig rides (on the rig's object or above it).
PathCart* PlayerCart() {
  // Looked up on each call and not cached, so a changed player transform is picked up.
  Transform* player = GameDataManager::GetPlayerTransform();
  if (!player) return nullptr;
  return player->gameObject().GetComponentInParent<PathCart>();
}
}  // namespace

void LookAtPathMove::InitializeUnique() {
  if (PathCart* cart = _pathCart.Get()) cart->SetSpeed(0);
}

void LookAtPathMove::OnTriggerUnique() {
  if (PathCart* cart = _pathCart.Get()) cart->SetSpeed(_defaultSpd);
}

void LookAtPathMove::UpdateUnique() {
  if (!_isTrigger || !_isPlayerSpd) return;
  PathCart* cart = _pathCart.Get();
  PathCart* player = PlayerCart();
  // Copied on each update to follow changes in speed; if either cart is absent, the last speed set
  // stays.
  if (cart && player) cart->SetSpeed(player->speed());
}

}  // namespace wf
