/*
 * Passes pointer events on to the callback lists, asking IsInteractable afresh at each event. A
 * button switched off between down and up has raised its down list but raises neither up nor
 * click.
 */
#include "platform/ui/UIButton.h"

#include "platform/ui/UIAlphaGroup.h"

namespace wf {

void UIButton::Describe(ComponentFields<UIButton>& f) { f.Field("_interactable", &UIButton::_interactable); }
WF_REGISTER_COMPONENT(UIButton)

bool UIButton::IsInteractable() const {
  return _interactable && isActiveAndEnabled() && UIAlphaGroup::AllowsInteraction(gameObject());
}

void UIButton::OnPointerDown(const PointerEventData&) {
  if (IsInteractable()) _onDown.Raise();
}
void UIButton::OnPointerUp(const PointerEventData&) {
  if (IsInteractable()) _onUp.Raise();
}
void UIButton::OnPointerClick(const PointerEventData&) {
  if (IsInteractable()) _onClick.Raise();
}
void UIButton::OnPointerEnter(const PointerEventData&) {
  if (IsInteractable()) _onEnter.Raise();
}

}  // namespace wf
