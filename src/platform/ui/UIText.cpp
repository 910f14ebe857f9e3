/*
 * Splits the text into lines, measures them through the painter and places the block in the
 * element's own units, then hands over each line with its top-left corner in screen pixels.
 * Measuring happens at the final pixel size, so the widths match what is drawn. Vertical alignment
 * applies to the block as a whole, horizontal alignment to each line by itself.
 */
#include "platform/ui/UIText.h"

#include <cmath>
#include <string_view>
#include <vector>

#include "platform/ui/UIPainter.h"
#include "platform/ui/UIRect.h"

WF_ENUM_NAMES(wf::TextAlignment, {"UpperLeft", 0}, {"UpperCenter", 1}, {"UpperRight", 2}, {"MiddleLeft", 3},
              {"MiddleCenter", 4}, {"MiddleRight", 5}, {"LowerLeft", 6}, {"LowerCenter", 7}, {"LowerRight", 8})

namespace wf {

void UIText::Describe(ComponentFields<UIText>& f) {
  f.Inherit<UIGraphic>()
      .Field("_text", &UIText::_text)
      .Field("_fontSize", &UIText::_fontSize)
      .Field("_alignment", &UIText::_alignment)
      .Field("_lineSpacing", &UIText::_lineSpacing);
}
WF_REGISTER_COMPONENT(UIText)

glm::vec2 UIText::AlignmentFactors(TextAlignment a) {
  // Reads the enum as a grid of three by three, numbered row by row from the upper left, so the
  // order of its values matters. MiddleRight is 5: column 2, row 1, giving (1, 0.5).
  int i = static_cast<int>(a);
  return {static_cast<float>(i % 3) * 0.5f, 1.0f - static_cast<float>(i / 3) * 0.5f};
}

void UIText::Draw(UIPainter& painter, const UIRect& rect, float groupAlpha) const {
  Color c = _color;
  c.a *= groupAlpha;
  if (c.a <= 0 || _text.empty() || _fontSize <= 0) return;
  glm::mat4 m = rect.localToScreen();
  float sx = glm::length(glm::vec2(m[0])), sy = glm::length(glm::vec2(m[1]));
  // Widths are divided by the horizontal scale below, so a flattened element has to stop here.
  if (sx <= 1e-6f || sy <= 1e-6f) return;
  float pixelSize = _fontSize * sy;

  std::vector<std::string_view> lines;
  std::string_view rest = _text;
  for (size_t nl; (nl = rest.find('\n')) != std::string_view::npos; rest.remove_prefix(nl + 1))
    lines.push_back(rest.substr(0, nl));
  // The remainder is added even when empty, so text ending in a newline has an empty last line
  // that counts towards the block's height.
  lines.push_back(rest);

  // Lay the block out in the element's own units, then map each line's corner to the screen.
  float lineStep = _fontSize * _lineSpacing;
  // The last line adds only its font size, not a full step: three lines at size 36 and spacing 1.5
  // take 2 * 54 + 36 = 144.
  float blockHeight = lineStep * static_cast<float>(lines.size() - 1) + _fontSize;
  std::vector<float> widths;
  float blockWidth = 0;
  for (auto line : lines) {
    widths.push_back(painter.MeasureText(line, pixelSize).x / sx);
    blockWidth = std::max(blockWidth, widths.back());
  }
  UIBox box = rect.rect();
  glm::vec2 align = AlignmentFactors(_alignment);
  // Align returns the bottom-left corner, while lines are placed downwards from the top.
  float top = UIGeometry::Align(box, {blockWidth, blockHeight}, align).y + blockHeight;
  // The first matrix column is the element's x axis on screen, so its direction is the text's
  // angle.
  float angle = std::atan2(m[0][1], m[0][0]);
  for (size_t i = 0; i < lines.size(); ++i) {
    // An empty line draws nothing but keeps its slot, since the height comes from the index.
    if (lines[i].empty()) continue;
    float left = box.min.x + (box.size().x - widths[i]) * align.x;
    glm::vec2 corner(left, top - lineStep * static_cast<float>(i));
    painter.Text(lines[i], glm::vec2(m * glm::vec4(corner, 0, 1)), pixelSize, angle, c);
  }
}

}  // namespace wf
