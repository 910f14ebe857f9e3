/*
 * Value setters and pointer events all end in Assign, which constrains the value, stops if nothing
 * changed and otherwise moves the fill and handle. SetValue alone raises the change list, after
 * the visuals are up to date. A press or drag is first turned into a fraction of the slider's
 * width, then into a value.
 */
#include "platform/ui/UISlider.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/UIAlphaGroup.h"
#include "platform/ui/UIRect.h"

namespace wf {

void UISlider::Describe(ComponentFields<UISlider>& f) {
  f.Field("_value", &UISlider::_value)
      .Field("_minValue", &UISlider::_minValue)
      .Field("_maxValue", &UISlider::_maxValue)
      .Field("_wholeNumbers", &UISlider::_wholeNumbers)
      .Field("_interactable", &UISlider::_interactable)
      .Field("_fillRect", &UISlider::_fillRect)
      .Field("_handleRect", &UISlider::_handleRect);
}
WF_REGISTER_COMPONENT(UISlider)

void UISlider::Awake() {
  // The stored value may lie outside the range or be fractional; it is corrected here without
  // raising the change list.
  _value = Constrain(_value);
  UpdateVisuals();
}

float UISlider::Constrain(float v) const {
  // std::clamp needs its bounds in order, so a range given backwards, such as 10 to 0, is sorted
  // first.
  float lo = std::min(_minValue, _maxValue), hi = std::max(_minValue, _maxValue);
  // NaN would pass through the clamp and never compare equal to the stored value, so each
  // assignment would count as a change.
  if (std::isnan(v)) v = lo;
  v = std::clamp(v, lo, hi);
  if (_wholeNumbers) v = std::round(v);
  return v;
}

bool UISlider::Assign(float v) {
  v = Constrain(v);
  if (v == _value) return false;
  _value = v;
  UpdateVisuals();
  return true;
}

void UISlider::SetValue(float v) {
  if (Assign(v)) _onValueChanged.Raise(_value);
}

void UISlider::SetValueWithoutNotify(float v) { Assign(v); }

void UISlider::SetRange(float minValue, float maxValue) {
  _minValue = minValue;
  _maxValue = maxValue;
  SetValue(_value);
}

void UISlider::SetWholeNumbers(bool on) {
  _wholeNumbers = on;
  SetValue(_value);
}

float UISlider::normalizedValue() const {
  // An empty range would divide by zero, so it reads as fraction 0.
  if (_maxValue == _minValue) return 0;
  // This also works for a backwards range: from 10 to 0, a value of 4 gives -6 / -10 = 0.6.
  return std::clamp((_value - _minValue) / (_maxValue - _minValue), 0.0f, 1.0f);
}

void UISlider::SetNormalizedValue(float t) {
  SetValue(_minValue + (_maxValue - _minValue) * std::clamp(t, 0.0f, 1.0f));
}

bool UISlider::IsInteractable() const {
  return _interactable && isActiveAndEnabled() && UIAlphaGroup::AllowsInteraction(gameObject());
}

void UISlider::SetFillRect(UIRect* r) {
  _fillRect = r;
  UpdateVisuals();
}
void UISlider::SetHandleRect(UIRect* r) {
  _handleRect = r;
  UpdateVisuals();
}

void UISlider::FollowPointer(glm::vec2 screenPoint) {
  auto* rect = GetComponent<UIRect>();
  glm::vec2 local;
  // Without a rectangle, or with one flattened by its matrix, the pointer has no place along the
  // slider and the value stays as it is.
  if (!rect || !rect->ScreenToLocal(screenPoint, local)) return;
  UIBox box = rect->rect();
  if (box.size().x <= 0) return;
  // In a box from -100 to 100, a pointer at local x 50 gives 0.75. Dragging past an end gives a
  // fraction outside 0 to 1, which SetNormalizedValue clamps.
  SetNormalizedValue((local.x - box.min.x) / box.size().x);
}

void UISlider::OnPointerDown(const PointerEventData& e) {
  if (IsInteractable()) FollowPointer(e.position);
}

void UISlider::OnDrag(const PointerEventData& e) {
  if (IsInteractable()) FollowPointer(e.position);
}

// The fill's anchors span from the left edge to the fraction, while the handle's two anchors meet
// at it. Vertical anchors keep their own values.
void UISlider::UpdateVisuals() {
  float t = normalizedValue();
  if (UIRect* fill = _fillRect.Get()) {
    fill->SetAnchorMin({0.0f, fill->anchorMin().y});
    fill->SetAnchorMax({t, fill->anchorMax().y});
  }
  if (UIRect* handle = _handleRect.Get()) {
    handle->SetAnchorMin({t, handle->anchorMin().y});
    handle->SetAnchorMax({t, handle->anchorMax().y});
  }
}

}  // namespace wf
