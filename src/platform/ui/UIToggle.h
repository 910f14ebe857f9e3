// UIToggle: an on/off control. A click flips it and raises the change list with the new value;
// its checkmark object is shown while it is on. Like a button it is selected by a press.
#pragma once
#include "platform/scene/CallbackList.h"
#include "platform/scene/Component.h"
#include "platform/scene/Reflection.h"
#include "platform/ui/PointerHandlers.h"

namespace wf {

class UIToggle final : public Component, public IPointerDownHandler, public IPointerClickHandler {
  WF_COMPONENT(UIToggle)

 public:
  bool isOn() const { return _isOn; }
  // Raises the change list when the value changes.
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);
  CallbackList<bool>& onValueChanged() { return _onValueChanged; }
  bool interactable() const { return _interactable; }
  void SetInteractable(bool on) { _interactable = on; }
  // Its own flag, every alpha group above it, and enabled on an active object.
  bool IsInteractable() const;

  void OnPointerDown(const PointerEventData& e) override {}
  void OnPointerClick(const PointerEventData& e) override;
  bool SelectOnPress() const override { return IsInteractable(); }

 protected:
  void Awake() override { ShowCheckmark(); }

 private:
  void ShowCheckmark();

  bool _isOn = false;
  bool _interactable = true;
  Ref<GameObject> _checkmark;
  CallbackList<bool> _onValueChanged;
};

}  // namespace wf
