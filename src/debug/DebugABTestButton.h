// DebugABTestButton: one row of the debug panel per A/B flag: the flag's key and stored value,
// and the button that steps the stored value to the next candidate (0, 1, … count − 1, then 0),
// reports it as the flag's user property and tells the panel.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Reflection.h"

namespace wf {

class CustomButton;
class UIText;

class DebugABTestButton : public Behaviour {
  WF_COMPONENT(DebugABTestButton)

 public:
  void Initialize(const std::string& propertyName, const std::vector<int>& propertyList,
                  std::function<void()> onClick);
  void ResetView();
  // The press: the next stored value, written, reported and shown; then onClick.
  void OnClickChangeParam();
  const std::string& propertyName() const { return _propertyName; }
  CustomButton* button() const;

 private:
  Ref<CustomButton> _buttonChangeParam;
  Ref<UIText> _textPropertyName;
  Ref<UIText> _textButtonNum;
  std::string _propertyName;
  std::vector<int> _propertyList;
  std::function<void()> _onClick;
};

}  // namespace wf
