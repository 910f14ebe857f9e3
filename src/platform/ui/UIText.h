// UIText: a text label in its rectangle: UTF-8 text (lines split at '\n'), font size in canvas
// units, colour and alignment. Labels do not catch the pointer unless asked to, so that a label
// laid over a control never takes its presses.
#pragma once
#include <string>

#include "platform/ui/UIGraphic.h"

namespace wf {

enum class TextAlignment {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

class UIText final : public UIGraphic {
  WF_COMPONENT(UIText)

 public:
  UIText() { _raycastTarget = false; }

  const std::string& text() const { return _text; }
  void SetText(std::string text) { _text = std::move(text); }
  float fontSize() const { return _fontSize; }
  void SetFontSize(float size) { _fontSize = size; }
  TextAlignment alignment() const { return _alignment; }
  void SetAlignment(TextAlignment a) { _alignment = a; }
  // Distance between baselines as a multiple of the font size.
  float lineSpacing() const { return _lineSpacing; }
  void SetLineSpacing(float s) { _lineSpacing = s; }

  void Draw(UIPainter& painter, const UIRect& rect, float groupAlpha) const override;

  // Horizontal (0 left … 1 right) and vertical (0 bottom … 1 top) placement of an alignment.
  static glm::vec2 AlignmentFactors(TextAlignment a);

 private:
  std::string _text;
  float _fontSize = 36.0f;
  TextAlignment _alignment = TextAlignment::MiddleCenter;
  float _lineSpacing = 1.0f;
};

}  // namespace wf
