/*
 * Holds what the concrete enemy actions share: the enemy they act for, the start sequence and the
 * choice of transform to move. SetHuman has to come before the start and the movement helpers,
 * which read the enemy through _human. Derived actions add their behaviour in the start hook and
 * ask MoveTransform and MoveForward where and which way to move.
 */
#include "enemies/HumanActiveAction.h"

#include "bodies/Human.h"
#include "bodies/HumanChild.h"
#include "platform/log/Log.h"

namespace wf {

void HumanActiveAction::Describe(ComponentFields<HumanActiveAction>& f) {
  f.Field("_activeActionAnimation", &HumanActiveAction::_activeActionAnimation)
      .Field("_isChangeAnimation", &HumanActiveAction::_isChangeAnimation);
}

Human* HumanActiveAction::GetHuman() const { return _human.Get(); }

void HumanActiveAction::SetHuman(Human* human) { _human = Ref<Human>(human); }

void HumanActiveAction::StartActiveAction() {
  Human* human = _human.Get();
  if (_activeActionAnimation && _isChangeAnimation && human && !human->IsDead()) {
    human->SetAnimatorController(_activeActionAnimation);
    // An airborne enemy gets the new controller, but its animation is not enabled here.
    if (human->IsGround()) human->EnableAnimation();
  }
  // Runs even when the switch above was skipped, so the hook can be reached with a dead or missing
  // enemy.
  StartActiveActionUnique();
}

Transform* HumanActiveAction::MoveTransform() const {
  Human* human = _human.Get();
  if (!human) {
    Log::Error("humanが未設定なんだけどおお！？:" + gameObject().name());
    return nullptr;
  }
  if (human->IsEnableAnimation()) return &const_cast<HumanActiveAction*>(this)->transform();
  HumanChild* waist = human->GetParts(HumanParts::waist);
  return waist ? &waist->transform() : nullptr;
}

glm::vec3 HumanActiveAction::MoveForward() const {
  Transform* t = MoveTransform();
  // Zero means no direction, so a caller that adds this to a position moves nothing.
  if (!t) return glm::vec3(0.0f);
  Human* human = _human.Get();
  return human && human->IsEnableAnimation() ? t->forward() : t->up();
}

}  // namespace wf
