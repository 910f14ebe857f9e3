#include "ui/Popup.h"

#include "platform/scene/World.h"
#include "platform/tween/TweenScheduler.h"
#include "ui/CustomButton.h"
#include "ui/InGameUIManager.h"
#include "web/InGameManager.h"

namespace wf {

void Popup::Describe(ComponentFields<Popup>& f) {
  f.Field("_inGameUIManager", &Popup::_inGameUIManager).Field("_closeBackButton", &Popup::_closeBackButton);
}
WF_REGISTER_COMPONENT(Popup)

void Popup::SetIsShowUI(bool isShowUI) {
  if (InGameManager* igm = InGameManager::instance()) igm->SetIsShowUI(isShowUI);
}

void Popup::Awake() {
  if (InGameUIManager* ui = _inGameUIManager.Get()) ui->AddOnInitialize(this, [this] { Initialize(); });
}

void Popup::Start() {
  if (!_isInitialize) Initialize();
}

void Popup::Initialize() {
  if (_isInitialize) return;  // the UI's list and the start step may both call it
  _showHideTween = TweenHandle();
  if (CustomButton* back = _closeBackButton.Get()) back->onClick.Add(this, [this] { HidePopup(); });
  InitializeUnique();
  transform().SetLocalScale(glm::vec3(0.0f));
  _isInitialize = true;
}

void Popup::KillShowHideTween() { _showHideTween.Kill(); }

void Popup::ShowPopup() {
  gameObject().SetActive(true);
  if (!_isInitialize) Initialize();
  ShowPopupUnique();
  _showHideTween.Kill();
  // A pop-out cut short still holds its count: give it back, the pop-in takes one anew.
  if (_isHidePopup && _isShowPopup) SetIsShowUI(false);
  if (TweenScheduler* ts = world().GetSystem<TweenScheduler>()) {
    _showHideTween = ts->Scale(Ref<Transform>(&transform()), 1.0f, SHOW_HIDE_TIME)
                         .SetEase(Ease::OutBack)
                         .OnComplete(Ref<Object>(this), [this] { ShowPopupCompleteUnique(); });
  } else {
    transform().SetLocalScale(glm::vec3(1.0f));
  }
  // An open popup shown again keeps the one count it holds.
  if (!_isShowPopup || _isHidePopup) SetIsShowUI(true);
  _isShowPopup = true;
  _isHidePopup = false;
}

void Popup::HidePopup() {
  _showHideTween.Kill();
  HidePopupUnique();
  _isHidePopup = true;
  auto done = [this] {
    // A popup that was never opened holds no count to give back.
    if (_isShowPopup) SetIsShowUI(false);
    _isShowPopup = false;
    HidePopupCompleteUnique();
  };
  if (TweenScheduler* ts = world().GetSystem<TweenScheduler>()) {
    _showHideTween = ts->Scale(Ref<Transform>(&transform()), 0.0f, SHOW_HIDE_TIME)
                         .SetEase(Ease::InBack)
                         .OnComplete(Ref<Object>(this), done);
  } else {
    transform().SetLocalScale(glm::vec3(0.0f));
    done();
  }
}

void Popup::OnDisable() {
  for (TweenHandle& t : _tweenList) t.Kill();
  _tweenList.clear();
  _showHideTween.Kill();
  if (_isShowPopup) {
    SetIsShowUI(false);
    _isShowPopup = false;  // given back once: a second disable gives nothing more
  }
}

}  // namespace wf
