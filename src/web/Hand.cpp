/*
 * Switches a hand between its attack and idle poses and swaps the models on its left and right
 * side. The animator is taken from the left model, so replacing that one also redirects the flags
 * and the rotation to the new model, while the right model is merely put in place.
 */
#include "web/Hand.h"

#include "platform/anim/Animator.h"
#include "platform/log/Log.h"
#include "platform/scene/World.h"
#include "platform/tween/Tween.h"
#include "web/HandSkin.h"

namespace wf {

void Hand::Describe(ComponentFields<Hand>& f) {
  f.Field("_handAnimator", &Hand::_handAnimator)
      .Field("_leftHand", &Hand::_leftHand)
      .Field("_rightHand", &Hand::_rightHand);
}
WF_REGISTER_COMPONENT(Hand)

Animator* Hand::handAnimator() const { return _handAnimator.Get(); }
HandSkin* Hand::leftHand() const { return _leftHand.Get(); }
HandSkin* Hand::rightHand() const { return _rightHand.Get(); }

void Hand::ChangeAction(HandAction action) {
  // A repeated action leaves the animator and a running turn undisturbed.
  if (action == _handAction) return;
  _handAction = action;
  Animator* animator = _handAnimator.Get();
  if (animator)
    for (auto& p : character_anim_parameter) animator->SetBool(p, false);
  if (action == HandAction::attack) {
    if (animator) animator->SetBool("Attack", true);
    Turn(ATTACK_ANGLES);
  } else {
    if (animator) animator->SetBool("Idle", true);
    Turn(IDLE_ANGLES);
  }
}

void Hand::Turn(const glm::vec3& angles) {
  // The old turn is stopped first so that two tweens never rotate the same transform. Without an
  // animator the handle stays empty.
  _handRotateTween.Kill();
  _handRotateTween = TweenHandle();
  Animator* animator = _handAnimator.Get();
  if (!animator) return;
  _handRotateTween = Tween::LocalRotate(&animator->transform(), angles, ROTATE_TIME);
}

HandSkin* Hand::SetLeftHandSkin(const Prefab& handTemplate) {
  HandSkin* skin = ReplaceSkin(_leftHand, handTemplate, "hand_L");
  // If no skin results, the previous animator reference is kept.
  if (skin) _handAnimator = skin->GetHandAnimator();
  return skin;
}

HandSkin* Hand::SetRightHandSkin(const Prefab& handTemplate) {
  return ReplaceSkin(_rightHand, handTemplate, "hand_R");
}

HandSkin* Hand::ReplaceSkin(Ref<HandSkin>& slot, const Prefab& handTemplate, const char* name) {
  // Without a model yet, the new one goes under the hand at its own pose.
  Transform* parent = &transform();
  glm::vec3 position{0.0f}, scale{1.0f}, angles{0.0f};
  if (HandSkin* old = slot.Get()) {
    // The parent and local pose are read before the old model is given up, so the new one lands
    // exactly where it stood.
    Transform& t = old->transform();
    parent = t.parent();
    position = t.localPosition();
    scale = t.localScale();
    angles = t.localEulerAngles();
    // Hidden now so that the two models never show together before the deferred destroy.
    old->gameObject().SetActive(false);
    world().Destroy(&old->gameObject());
  }
  GameObject* obj = world().Instantiate(handTemplate, parent);
  if (!obj) return nullptr;
  Transform& t = obj->transform();
  // Overrides the pose set in the template; a first model gets zero position and angles and a
  // scale of 1.
  t.SetLocalPosition(position);
  t.SetLocalScale(scale);
  t.SetLocalEulerAngles(angles);
  obj->SetName(name);
  HandSkin* skin = obj->GetComponent<HandSkin>();
  if (!skin) Log::Error("Hand: template \"" + handTemplate.name() + "\" has no HandSkin");
  slot = skin;
  return skin;
}

}  // namespace wf
