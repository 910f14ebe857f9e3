/*
 * Clicks pass through SetIsOn, which ignores an unchanged value, stores the new one, updates the
 * checkmark and only then raises the change list, so callbacks find the toggle already in its new
 * state.
 */
#include "platform/ui/UIToggle.h"

#include "platform/ui/UIAlphaGroup.h"

namespace wf {

void UIToggle::Describe(ComponentFields<UIToggle>& f) {
  f.Field("_isOn", &UIToggle::_isOn)
      .Field("_interactable", &UIToggle::_interactable)
      .Field("_checkmark", &UIToggle::_checkmark);
}
WF_REGISTER_COMPONENT(UIToggle)

bool UIToggle::IsInteractable() const {
  return _interactable && isActiveAndEnabled() && UIAlphaGroup::AllowsInteraction(gameObject());
}

void UIToggle::SetIsOn(bool on) {
  if (on == _isOn) return;
  SetIsOnWithoutNotify(on);
  _onValueChanged.Raise(on);
}

void UIToggle::SetIsOnWithoutNotify(bool on) {
  // There is no check for a change here, so the checkmark is brought in line even when the value
  // is the same.
  _isOn = on;
  ShowCheckmark();
}

void UIToggle::OnPointerClick(const PointerEventData&) {
  if (IsInteractable()) SetIsOn(!_isOn);
}

void UIToggle::ShowCheckmark() {
  if (GameObject* mark = _checkmark.Get()) mark->SetActive(_isOn);
}

}  // namespace wf
