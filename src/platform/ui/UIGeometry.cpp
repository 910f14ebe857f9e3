#include "platform/ui/UIGeometry.h"

#include <cmath>

namespace wf::UIGeometry {

glm::vec2 Size(const UIBox& parent, const UIAnchoring& a) {
  return (a.anchorMax - a.anchorMin) * parent.size() + a.sizeDelta;
}

UIBox LocalRect(const UIBox& parent, const UIAnchoring& a) {
  glm::vec2 size = Size(parent, a);
  return {-a.pivot * size, (glm::vec2(1.0f) - a.pivot) * size};
}

glm::vec2 AnchorReference(const UIBox& parent, const UIAnchoring& a) {
  glm::vec2 lo = parent.min + a.anchorMin * parent.size();
  glm::vec2 hi = parent.min + a.anchorMax * parent.size();
  return lo + (hi - lo) * a.pivot;
}

float ScaleFactor(glm::vec2 screen, glm::vec2 reference, float match) {
  if (reference.x <= 0 || reference.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1.0f;
  float m = glm::clamp(match, 0.0f, 1.0f);
  float logW = std::log2(screen.x / reference.x);
  float logH = std::log2(screen.y / reference.y);
  return std::exp2(logW + (logH - logW) * m);
}

glm::vec2 Align(const UIBox& box, glm::vec2 blockSize, glm::vec2 align) {
  return box.min + (box.size() - blockSize) * align;
}

bool ScreenToLocal(const glm::mat4& m, glm::vec2 p, glm::vec2& local) {
  // UI elements lie in their local z = 0 plane and turn about the screen axis, so the xy part
  // of the matrix decides; a zero determinant means the element has been scaled away.
  float a = m[0][0], b = m[1][0], c = m[0][1], d = m[1][1];
  float det = a * d - b * c;
  if (!(std::fabs(det) > 1e-12f) || !std::isfinite(det)) return false;
  glm::vec2 q = p - glm::vec2(m[3][0], m[3][1]);
  local = {(d * q.x - b * q.y) / det, (-c * q.x + a * q.y) / det};
  return true;
}

bool HitTest(const glm::mat4& m, const UIBox& rect, glm::vec2 p) {
  glm::vec2 local;
  return ScreenToLocal(m, p, local) && rect.Contains(local);
}

}  // namespace wf::UIGeometry
