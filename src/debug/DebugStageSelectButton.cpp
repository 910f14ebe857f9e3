/*
 * One row of the stage list: keeps a zero-based stage index and an id, shows both as text and
 * passes presses to the callback it was given. The index and id are kept even when their text is
 * not set.
 */
#include "debug/DebugStageSelectButton.h"

#include <cstdio>

#include "platform/ui/UIText.h"
#include "ui/CustomButton.h"

namespace wf {

void DebugStageSelectButton::Describe(ComponentFields<DebugStageSelectButton>& f) {
  f.Field("_button", &DebugStageSelectButton::_button)
      .Field("_stageNoText", &DebugStageSelectButton::_stageNoText)
      .Field("_text", &DebugStageSelectButton::_text)
      .Field("_stage", &DebugStageSelectButton::_stage)
      .Field("_stageId", &DebugStageSelectButton::_stageId);
}
WF_REGISTER_COMPONENT(DebugStageSelectButton)

std::string DebugStageSelectButton::FormatStageNo(int number) {
  char buf[32];
  // Pads to three digits but never shortens: 7 gives "007" and 1234 gives "1234".
  std::snprintf(buf, sizeof buf, "%03d", number);
  return buf;
}

CustomButton* DebugStageSelectButton::button() const { return _button.Get(); }

void DebugStageSelectButton::SetOuButton(std::function<void()> onButton) {
  // Without a button the callback is dropped, not kept for later.
  if (CustomButton* b = _button.Get()) b->onClick.Add(this, std::move(onButton));
}

void DebugStageSelectButton::SetStageNo(int stage) {
  _stage = stage;
  // People count stages from 1, so index 4 shows as "005".
  if (UIText* t = _stageNoText.Get()) t->SetText(FormatStageNo(stage + 1));
}

void DebugStageSelectButton::SetTextColor(const Color& color) {
  if (UIText* t = _text.Get()) t->SetColor(color);
}

void DebugStageSelectButton::SetStageId(const std::string& stageId) {
  _stageId = stageId;
  if (UIText* t = _text.Get()) t->SetText(stageId);
}

}  // namespace wf
