// UIButton: a pressable control with click, down, up and enter lists. While it is not
// interactable (its own flag, or an alpha group above it) it still catches the pointer but
// raises nothing and does not become selected.
#pragma once
#include "platform/scene/CallbackList.h"
#include "platform/scene/Component.h"
#include "platform/scene/Reflection.h"
#include "platform/ui/PointerHandlers.h"

namespace wf {

class UIButton final : public Component,
                       public IPointerDownHandler,
                       public IPointerUpHandler,
                       public IPointerClickHandler,
                       public IPointerEnterHandler {
  WF_COMPONENT(UIButton)

 public:
  CallbackList<>& onClick() { return _onClick; }
  CallbackList<>& onDown() { return _onDown; }
  CallbackList<>& onUp() { return _onUp; }
  CallbackList<>& onEnter() { return _onEnter; }

  bool interactable() const { return _interactable; }
  void SetInteractable(bool on) { _interactable = on; }
  // Its own flag, every alpha group above it, and enabled on an active object.
  bool IsInteractable() const;

  void OnPointerDown(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;
  void OnPointerClick(const PointerEventData& e) override;
  void OnPointerEnter(const PointerEventData& e) override;
  bool SelectOnPress() const override { return IsInteractable(); }

 private:
  bool _interactable = true;
  CallbackList<> _onClick, _onDown, _onUp, _onEnter;
};

}  // namespace wf
