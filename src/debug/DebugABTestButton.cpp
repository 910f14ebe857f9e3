/*
 * Shows one flag's stored number and, on a press, advances it, saves it, reports it and calls the
 * owner back. The settings store holds the only copy of that number, which ResetView reads afresh.
 * The candidate list supplies just the count to wrap at, so what is stored is an index, not a
 * candidate's value.
 */
#include "debug/DebugABTestButton.h"

#include "foundation/SaveDataManager.h"
#include "platform/log/Log.h"
#include "platform/scene/World.h"
#include "platform/services/Services.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/UIText.h"
#include "ui/CustomButton.h"

namespace wf {

void DebugABTestButton::Describe(ComponentFields<DebugABTestButton>& f) {
  f.Field("_buttonChangeParam", &DebugABTestButton::_buttonChangeParam)
      .Field("_textPropertyName", &DebugABTestButton::_textPropertyName)
      .Field("_textButtonNum", &DebugABTestButton::_textButtonNum)
      .Field("_propertyName", &DebugABTestButton::_propertyName)
      .Field("_propertyList", &DebugABTestButton::_propertyList);
}
WF_REGISTER_COMPONENT(DebugABTestButton)

CustomButton* DebugABTestButton::button() const { return _buttonChangeParam.Get(); }

void DebugABTestButton::Initialize(const std::string& propertyName, const std::vector<int>& propertyList,
                                   std::function<void()> onClick) {
  _propertyName = propertyName;
  _propertyList = propertyList;
  _onClick = std::move(onClick);
  // Needs _propertyName from above, as it is the key the shown value is read by.
  ResetView();
  if (CustomButton* b = _buttonChangeParam.Get()) b->onClick.Add(this, [this] { OnClickChangeParam(); });
}

void DebugABTestButton::OnClickChangeParam() {
  const int count = static_cast<int>(_propertyList.size());
  if (count == 0) {
    // Nothing to cycle through (the same complaint the flag draw makes at start-up).
    Log::Error("値が未設定のABテストフラグがあります!! :" + _propertyName);
    return;
  }
  // With 3 candidates, a missing value (-1) gives 0, 2 wraps to 0, and -5 gives (-4 % 3 + 3) % 3 =
  // 2; % keeps the sign of -4, hence the added count.
  SettingsStore& store = SaveDataManager::Store();
  // A stored value below −1 (not one the game writes) still lands on a candidate index.
  int value = ((store.GetInt(_propertyName, -1) + 1) % count + count) % count;
  store.SetInt(_propertyName, value);
  if (Services* s = world().GetSystem<Services>())
    s->analytics().SetUserProperty(_propertyName, std::to_string(value));
  Log::Info("ユーザープロパティ再設定！:" + _propertyName + ", " + std::to_string(value));
  ResetView();
  // Last, so that whatever the callback rebuilds already reads the new value.
  if (_onClick) _onClick();
}

void DebugABTestButton::ResetView() {
  int value = SaveDataManager::Store().GetInt(_propertyName, -1);
  if (value == -1) Log::Error("なんかプロパティが-1なんだけどおおお!?:" + _propertyName);
  if (UIText* t = _textButtonNum.Get()) t->SetText(std::to_string(value));
  if (UIText* t = _textPropertyName.Get()) t->SetText(_propertyName + "_" + std::to_string(value));
}

}  // namespace wf
