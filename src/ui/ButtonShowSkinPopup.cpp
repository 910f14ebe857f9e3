/*
 * Hooks into the in-game UI's lists in Awake and adds the click handler only once that UI
 * initialises.
 */
#include "ui/ButtonShowSkinPopup.h"

#include "ui/CustomButton.h"
#include "ui/InGameUIManager.h"
#include "ui/PopupSkin.h"

namespace wf {

void ButtonShowSkinPopup::Describe(ComponentFields<ButtonShowSkinPopup>& f) {
  f.Field("_inGameUIManager", &ButtonShowSkinPopup::_inGameUIManager)
      .Field("_button", &ButtonShowSkinPopup::_button)
      .Field("_popupSkin", &ButtonShowSkinPopup::_popupSkin);
}
WF_REGISTER_COMPONENT(ButtonShowSkinPopup)

void ButtonShowSkinPopup::Awake() {
  InGameUIManager* ui = _inGameUIManager.Get();
  if (!ui) return;
  // The UI raises this list once and then clears it, so Awake has to run before the UI's
  // Initialize.
  ui->AddOnInitialize(this, [this] { Initialize(); });
  ui->AddOnShowUI(this, [this] { gameObject().SetActive(true); });
  ui->AddOnHideUI(this, [this] { gameObject().SetActive(false); });
}

void ButtonShowSkinPopup::Initialize() {
  CustomButton* button = _button.Get();
  if (!button) return;
  button->onClick.Add(this, [this] {
    PopupSkin* popup = _popupSkin.Get();
    if (!popup) return;
    // This stays true until a pop-out has finished, so a click during the pop-out hides again.
    if (popup->IsShowPopup())
      popup->HidePopup();
    else
      popup->ShowPopup();
  });
}

}  // namespace wf
