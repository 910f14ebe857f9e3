/*
 * Turns pointer events into callback lists, with IsEnable checked first in each handler, and plays
 * the press bounce before the list is raised. Press and release share one scale tween.
 */
#include "ui/CustomButton.h"

#include "platform/scene/World.h"
#include "platform/tween/TweenScheduler.h"

namespace wf {

void CustomButton::Describe(ComponentFields<CustomButton>& f) {
  f.Field("isCommonAnimation", &CustomButton::isCommonAnimation).Field("IsEnable", &CustomButton::IsEnable);
}
WF_REGISTER_COMPONENT(CustomButton)

void CustomButton::OnPointerClick(const PointerEventData&) {
  if (!IsEnable) return;
  onClick.Raise();
}

void CustomButton::OnPointerDown(const PointerEventData&) {
  if (!IsEnable) return;
  if (isCommonAnimation) CommonPointerDownAnimation();
  onPointerDown.Raise();
}

void CustomButton::OnPointerUp(const PointerEventData&) {
  if (!IsEnable) return;
  if (isCommonAnimation) CommonPointerUpAnimation();
  onPointerUp.Raise();
}

void CustomButton::OnPointerEnter(const PointerEventData&) {
  if (!IsEnable) return;
  onPointerEnter.Raise();
}

void CustomButton::CommonPointerDownAnimation() { ScaleTo(PRESS_SCALE); }
void CustomButton::CommonPointerUpAnimation() { ScaleTo(1.0f); }

void CustomButton::ScaleTo(float scale) {
  // The old bounce is stopped first, so a quick release does not leave two tweens pulling at the
  // same scale.
  _scaleTween.Kill();
  TweenScheduler* ts = world().GetSystem<TweenScheduler>();
  // Without a scheduler the button jumps straight to the target scale.
  if (!ts) {
    transform().SetLocalScale(glm::vec3(scale));
    return;
  }
  // OutBack runs slightly past the target before it settles, which gives the bounce.
  _scaleTween = ts->Scale(Ref<Transform>(&transform()), scale, BOUNCE_TIME)
                    .SetEase(Ease::OutBack)
                    .SetLink(Ref<GameObject>(&gameObject()));
}

}  // namespace wf
