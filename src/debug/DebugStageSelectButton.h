// DebugStageSelectButton: one row of the debug panel's stage list: the stage's number (1-based,
// three digits) and id, and the button that jumps to it.
#pragma once
#include <functional>
#include <string>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Color.h"
#include "platform/scene/Reflection.h"

namespace wf {

class CustomButton;
class UIText;

class DebugStageSelectButton : public Behaviour {
  WF_COMPONENT(DebugStageSelectButton)

 public:
  void SetOuButton(std::function<void()> onButton);
  void SetStageNo(int stage);
  void SetTextColor(const Color& color);
  void SetStageId(const std::string& stageId);
  int GetStageNo() const { return _stage; }
  const std::string& GetStageId() const { return _stageId; }
  CustomButton* button() const;

  // "D3": at least three digits, zero-padded.
  static std::string FormatStageNo(int number);

 private:
  Ref<CustomButton> _button;
  Ref<UIText> _stageNoText;
  Ref<UIText> _text;
  int _stage = 0;
  std::string _stageId;
};

}  // namespace wf
