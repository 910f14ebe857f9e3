// Popup: the base of screens that open over play. Pops in and out by scaling, holds one count
// of the in-game controller's open UI from the start of its pop-in to the end of its pop-out (play
// ignores touches meanwhile), and closes from its backdrop. Derived popups fill in the hooks.
#pragma once
#include <vector>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Reflection.h"
#include "platform/tween/TweenHandle.h"

namespace wf {

class InGameUIManager;
class CustomButton;

class Popup : public Behaviour {
  WF_COMPONENT(Popup)

 public:
  static constexpr float SHOW_HIDE_TIME = 0.2f;

  void ShowPopup();
  void HidePopup();
  bool IsShowPopup() const { return _isShowPopup; }
  bool IsInitialize() const { return _isInitialize; }
  void Initialize();
  void KillShowHideTween();

 protected:
  // Once, inside Initialize, before the popup is scaled to 0.
  virtual void InitializeUnique() {}
  // Free for derived popups to run from their own frame step (the base never calls it).
  virtual void UpdateUnique() {}
  // At the start of every ShowPopup, before the pop-in.
  virtual void ShowPopupUnique() {}
  // At the start of every HidePopup, before the pop-out.
  virtual void HidePopupUnique() {}
  // When a pop-in has finished.
  virtual void ShowPopupCompleteUnique() {}
  // When a pop-out has finished (the popup is then closed).
  virtual void HidePopupCompleteUnique() {}

  void Awake() override;
  void Start() override;
  void OnDisable() override;

  std::vector<TweenHandle> _tweenList;  // derived popups' tweens, killed with the popup

 private:
  static void SetIsShowUI(bool isShowUI);

  Ref<InGameUIManager> _inGameUIManager;
  Ref<CustomButton> _closeBackButton;
  bool _isInitialize = false;
  TweenHandle _showHideTween;
  bool _isShowPopup = false;
  bool _isHidePopup = false;
};

}  // namespace wf
