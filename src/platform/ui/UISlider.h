// UISlider: a value in [min, max] (0..1 by default) set by pressing and dragging along its
// rectangle from left to right, or by code. The change list runs only when the value really
// changes. Drives the optional fill and handle rectangles' anchors to show the value.
#pragma once
#include "platform/scene/CallbackList.h"
#include "platform/scene/Component.h"
#include "platform/scene/Reflection.h"
#include "platform/ui/PointerHandlers.h"

namespace wf {

class UIRect;

class UISlider final : public Component, public IPointerDownHandler, public IDragHandler {
  WF_COMPONENT(UISlider)

 public:
  float value() const { return _value; }
  // Clamps into the range (and to whole numbers when asked); raises the change list on change.
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  float minValue() const { return _minValue; }
  float maxValue() const { return _maxValue; }
  void SetRange(float minValue, float maxValue);
  // The value as a fraction of the range.
  float normalizedValue() const;
  void SetNormalizedValue(float t);
  bool wholeNumbers() const { return _wholeNumbers; }
  void SetWholeNumbers(bool on);
  CallbackList<float>& onValueChanged() { return _onValueChanged; }

  bool interactable() const { return _interactable; }
  void SetInteractable(bool on) { _interactable = on; }
  bool IsInteractable() const;

  void SetFillRect(UIRect* r);
  void SetHandleRect(UIRect* r);

  void OnPointerDown(const PointerEventData& e) override;
  void OnDrag(const PointerEventData& e) override;
  bool SelectOnPress() const override { return IsInteractable(); }

 protected:
  void Awake() override;

 private:
  float Constrain(float v) const;
  bool Assign(float v);  // true when the value changed
  void FollowPointer(glm::vec2 screenPoint);
  void UpdateVisuals();

  float _value = 0;
  float _minValue = 0;
  float _maxValue = 1;
  bool _wholeNumbers = false;
  bool _interactable = true;
  Ref<UIRect> _fillRect;
  Ref<UIRect> _handleRect;
  CallbackList<float> _onValueChanged;
};

}  // namespace wf
