// ImGuiPainter: draws UI graphics into an ImGui draw list. Maps the game's screen pixels
// (origin bottom-left, y up) onto the list's display coordinates (origin top-left, y down) and
// text through the current ImGui font. Lives for one draw; does not own the list.
#pragma once
#include <glm/glm.hpp>

#include "platform/ui/UIPainter.h"

struct ImDrawList;

namespace wf {

class ImGuiPainter final : public UIPainter {
 public:
  // screenSize: the game's pixel screen; displaySize: what the list's coordinates span.
  ImGuiPainter(ImDrawList* list, glm::vec2 screenSize, glm::vec2 displaySize);

  void FillConvex(const std::vector<glm::vec2>& points, Color color) override;
  void StrokeClosed(const std::vector<glm::vec2>& points, float thickness, Color color) override;
  glm::vec2 MeasureText(std::string_view line, float pixelSize) override;
  void Text(std::string_view line, glm::vec2 topLeft, float pixelSize, float angle, Color color) override;
  void Image(const glm::vec2 corners[4], const UITexture& texture, Color tint) override;

 private:
  glm::vec2 ToDisplay(glm::vec2 p) const;
  ImDrawList* _list;
  glm::vec2 _screen;
  glm::vec2 _scale;  // display units per screen pixel
};

}  // namespace wf
