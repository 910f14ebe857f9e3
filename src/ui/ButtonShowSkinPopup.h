// ButtonShowSkinPopup: the in-game button that opens the skin popup, and closes it when it is
// open. Shown and hidden with the in-game UI.
#pragma once
#include "platform/scene/Behaviour.h"
#include "platform/scene/Reflection.h"

namespace wf {

class InGameUIManager;
class CustomButton;
class PopupSkin;

class ButtonShowSkinPopup : public Behaviour {
  WF_COMPONENT(ButtonShowSkinPopup)

 public:
  void Initialize();

 protected:
  void Awake() override;

 private:
  Ref<InGameUIManager> _inGameUIManager;
  Ref<CustomButton> _button;
  Ref<PopupSkin> _popupSkin;
};

}  // namespace wf
