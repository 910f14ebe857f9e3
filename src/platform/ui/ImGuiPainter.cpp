/*
 * Draws shapes, outlines, text and images into an ImGui draw list from coordinates in screen
 * pixels with y up. Every point passes through ToDisplay, which scales it to the display and flips
 * y; line widths and text sizes follow the vertical scale alone. The list is borrowed and must
 * outlive the painter.
 */
#include "platform/ui/ImGuiPainter.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include <imgui.h>

namespace wf {

namespace {
ImU32 ToImColor(Color c) {
  return ImGui::ColorConvertFloat4ToU32(ImVec4(std::clamp(c.r, 0.0f, 1.0f), std::clamp(c.g, 0.0f, 1.0f),
                                               std::clamp(c.b, 0.0f, 1.0f), std::clamp(c.a, 0.0f, 1.0f)));
}
}  // namespace

ImGuiPainter::ImGuiPainter(ImDrawList* list, glm::vec2 screenSize, glm::vec2 displaySize)
    : _list(list), _screen(glm::max(screenSize, glm::vec2(1.0f))) {
  // An empty display size falls back to a scale of 1.
  _scale = displaySize.x > 0 && displaySize.y > 0 ? displaySize / _screen : glm::vec2(1.0f);
}

// On a 1080 × 1920 screen shown at 540 × 960, (100, 1820) becomes (50, 50).
glm::vec2 ImGuiPainter::ToDisplay(glm::vec2 p) const { return {p.x * _scale.x, (_screen.y - p.y) * _scale.y}; }

void ImGuiPainter::FillConvex(const std::vector<glm::vec2>& points, Color color) {
  if (points.size() < 3) return;
  std::vector<ImVec2> pts;
  pts.reserve(points.size());
  float area = 0;
  for (auto& p : points) {
    glm::vec2 d = ToDisplay(p);
    pts.emplace_back(d.x, d.y);
  }
  // Sums twice the signed area of the converted points: (0, 0), (10, 0), (10, 10) give +100,
  // clockwise on screen.
  for (size_t i = 0; i < pts.size(); ++i) {
    const ImVec2& a = pts[i];
    const ImVec2& b = pts[(i + 1) % pts.size()];
    area += a.x * b.y - b.x * a.y;
  }
  if (std::fabs(area) < 1e-6f) return;
  // ImGui's anti-aliased fill expects clockwise points on screen (positive area, y down).
  if (area < 0) std::reverse(pts.begin(), pts.end());
  _list->AddConvexPolyFilled(pts.data(), static_cast<int>(pts.size()), ToImColor(color));
}

void ImGuiPainter::StrokeClosed(const std::vector<glm::vec2>& points, float thickness, Color color) {
  if (points.size() < 2 || thickness <= 0) return;
  std::vector<ImVec2> pts;
  for (auto& p : points) {
    glm::vec2 d = ToDisplay(p);
    pts.emplace_back(d.x, d.y);
  }
  _list->AddPolyline(pts.data(), static_cast<int>(pts.size()), ToImColor(color), ImDrawFlags_Closed,
                     thickness * _scale.y);
}

glm::vec2 ImGuiPainter::MeasureText(std::string_view line, float pixelSize) {
  ImFont* font = ImGui::GetFont();
  if (!font || line.empty()) return {0, pixelSize};
  // Measured at display size, then divided back into the caller's screen pixels.
  ImVec2 s = font->CalcTextSizeA(pixelSize * _scale.y, FLT_MAX, 0, line.data(), line.data() + line.size());
  return {s.x / _scale.x, s.y / _scale.y};
}

void ImGuiPainter::Text(std::string_view line, glm::vec2 topLeft, float pixelSize, float angle, Color color) {
  ImFont* font = ImGui::GetFont();
  if (!font || line.empty()) return;
  glm::vec2 d = ToDisplay(topLeft);
  ImVec2 origin(d.x, d.y);
  // An index, not a pointer, because AddText may reallocate the vertex buffer.
  int first = _list->VtxBuffer.Size;
  _list->AddText(font, pixelSize * _scale.y, origin, ToImColor(color), line.data(), line.data() + line.size());
  if (std::fabs(angle) < 1e-4f) return;
  // ImGui lays text out upright; turn the new vertices about the corner. Counter-clockwise on
  // screen is clockwise in y-down coordinates.
  float c = std::cos(angle), s = std::sin(angle);
  for (int i = first; i < _list->VtxBuffer.Size; ++i) {
    ImVec2& p = _list->VtxBuffer[i].pos;
    float x = p.x - origin.x, y = p.y - origin.y;
    // At a quarter turn c is 0 and s is 1, so a vertex 10 to the right of the corner lands 10
    // above it.
    p = ImVec2(origin.x + x * c + y * s, origin.y - x * s + y * c);
  }
}

void ImGuiPainter::Image(const glm::vec2 corners[4], const UITexture& texture, Color tint) {
  if (texture.id == 0) return;
  ImVec2 p[4];
  for (int i = 0; i < 4; ++i) {
    glm::vec2 d = ToDisplay(corners[i]);
    p[i] = ImVec2(d.x, d.y);
  }
  // A bottom-up texture has its first row at the bottom corners.
  float bottom = texture.bottomUp ? 0.0f : 1.0f, top = 1.0f - bottom;
  // Corners run bottom left, bottom right, top right, top left, matching the texture coordinates
  // given here.
  _list->AddImageQuad(reinterpret_cast<ImTextureID>(texture.id), p[0], p[1], p[2], p[3], ImVec2(0, bottom),
                      ImVec2(1, bottom), ImVec2(1, top), ImVec2(0, top), ToImColor(tint));
}

}  // namespace wf
