// UIPainter: what UI graphics draw through. Points are screen pixels with the origin at the
// bottom-left and y up; the ImGui painter maps them onto a draw list, tests record them.
#pragma once
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/scene/Color.h"
#include "platform/ui/UITexture.h"

namespace wf {

class UIPainter {
 public:
  virtual ~UIPainter() = default;
  // A filled convex polygon, in either winding.
  virtual void FillConvex(const std::vector<glm::vec2>& points, Color color) = 0;
  // A closed outline, thickness in pixels.
  virtual void StrokeClosed(const std::vector<glm::vec2>& points, float thickness, Color color) = 0;
  // Width and height in pixels of one line of text at this pixel size.
  virtual glm::vec2 MeasureText(std::string_view line, float pixelSize) = 0;
  // One line of text whose top-left corner is topLeft, turned counter-clockwise by angle
  // (radians) about that corner.
  virtual void Text(std::string_view line, glm::vec2 topLeft, float pixelSize, float angle, Color color) = 0;
  // A texture stretched over a quad: corners bottom-left, bottom-right, top-right, top-left.
  // Painters that cannot show textures draw nothing.
  virtual void Image(const glm::vec2 corners[4], const UITexture& texture, Color tint) {}
};

}  // namespace wf
