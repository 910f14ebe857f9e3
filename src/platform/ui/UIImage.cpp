#include "platform/ui/UIImage.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/UIPainter.h"
#include "platform/ui/UIRect.h"

WF_ENUM_NAMES(wf::UIShape, {"Solid", 0}, {"RoundedRect", 1}, {"Circle", 2}, {"Ring", 3})

namespace wf {

void UIImage::Describe(ComponentFields<UIImage>& f) {
  f.Inherit<UIGraphic>()
      .Field("_shape", &UIImage::_shape)
      .Field("_cornerRadius", &UIImage::_cornerRadius)
      .Field("_ringThickness", &UIImage::_ringThickness)
      .Field("_sprite", &UIImage::_sprite);
}
WF_REGISTER_COMPONENT(UIImage)

namespace {
constexpr float PI = 3.14159265358979f;

// Points of the arc of an ellipse around c, from angle a0 to a1 (radians), ends included.
void Arc(std::vector<glm::vec2>& out, glm::vec2 c, glm::vec2 r, float a0, float a1, int n) {
  // Both ends are included, so n steps give n + 1 points.
  for (int i = 0; i <= n; ++i) {
    float a = a0 + (a1 - a0) * static_cast<float>(i) / static_cast<float>(n);
    out.push_back(c + r * glm::vec2(std::cos(a), std::sin(a)));
  }
}
}  // namespace

std::vector<glm::vec2> UIImage::Outline(UIShape shape, const UIBox& b, float cornerRadius, float ringThickness,
                                        int segments) {
  std::vector<glm::vec2> pts;
  glm::vec2 size = b.size();
  switch (shape) {
    case UIShape::Solid:
      pts = {b.min, {b.max.x, b.min.y}, b.max, {b.min.x, b.max.y}};
      break;
    case UIShape::RoundedRect: {
      // Half the shorter side is the largest radius at which corners do not overlap: a 100 by 20
      // box asked for 16 gets 10.
      float r = std::clamp(cornerRadius, 0.0f, std::min(size.x, size.y) * 0.5f);
      // With no radius each arc would collapse into repeated points on its corner, so the plain
      // four-point outline is used.
      if (r <= 0) return Outline(UIShape::Solid, b, 0, 0, segments);
      // Each corner takes a quarter of the segments: 16 segments give n = 4, so five points per
      // corner and 20 in all.
      int n = std::max(2, segments / 4);
      Arc(pts, {b.max.x - r, b.min.y + r}, glm::vec2(r), -PI / 2, 0, n);
      Arc(pts, {b.max.x - r, b.max.y - r}, glm::vec2(r), 0, PI / 2, n);
      Arc(pts, {b.min.x + r, b.max.y - r}, glm::vec2(r), PI / 2, PI, n);
      Arc(pts, {b.min.x + r, b.min.y + r}, glm::vec2(r), PI, 1.5f * PI, n);
      break;
    }
    case UIShape::Circle:
    case UIShape::Ring: {
      glm::vec2 r = size * 0.5f;
      // The stroke spreads equally to both sides of the outline, so the radius shrinks by half the
      // thickness to keep the outer edge on the rectangle. A width of 100 and a thickness of 8
      // give a radius of 46, stroked from 42 to 50.
      if (shape == UIShape::Ring) r = glm::max(r - glm::vec2(ringThickness * 0.5f), glm::vec2(0.0f));
      Arc(pts, b.center(), r, 0, 2 * PI, segments);
      pts.pop_back();  // the closing point repeats the first
      break;
    }
  }
  return pts;
}

namespace {
float QuadArea(const glm::vec2 (&q)[4]) {
  float twice = 0;
  for (int i = 0; i < 4; ++i) {
    const glm::vec2& a = q[i];
    const glm::vec2& b = q[(i + 1) % 4];
    twice += a.x * b.y - b.x * a.y;
  }
  return std::fabs(twice) * 0.5f;
}
}  // namespace

void UIImage::Draw(UIPainter& painter, const UIRect& rect, float groupAlpha) const {
  Color c = _color;
  c.a *= groupAlpha;
  if (c.a <= 0) return;
  glm::mat4 m = rect.localToScreen();
  UIBox box = rect.rect();
  if (_texture) {
    glm::vec2 corners[4] = {box.min, {box.max.x, box.min.y}, box.max, {box.min.x, box.max.y}};
    for (auto& p : corners) p = glm::vec2(m * glm::vec4(p, 0, 1));
    // A picture still to be drawn is drawn now, unless it covers nothing yet (a popup scaled to
    // nothing until it opens): then it waits for its turn.
    if (_texture->id == 0 && QuadArea(corners) > 0) _texture->DrawNow();
    if (_texture->id != 0) {
      painter.Image(corners, *_texture, c);
      return;
    }
  }
  // Enough segments for a smooth edge at the drawn size.
  glm::vec2 px = box.size() * glm::vec2(glm::length(glm::vec2(m[0])), glm::length(glm::vec2(m[1])));
  // A multiple of four puts points on the extremes, so curves touch their rectangle's edges.
  int segments = std::clamp(static_cast<int>(std::max(px.x, px.y) * 0.25f), 16, 96) / 4 * 4;
  std::vector<glm::vec2> pts = Outline(_shape, box, _cornerRadius, _ringThickness, segments);
  for (auto& p : pts) p = glm::vec2(m * glm::vec4(p, 0, 1));
  if (_shape == UIShape::Ring) {
    float scale = std::sqrt(std::fabs(m[0][0] * m[1][1] - m[1][0] * m[0][1]));
    painter.StrokeClosed(pts, _ringThickness * scale, c);
  } else {
    painter.FillConvex(pts, c);
  }
}

}  // namespace wf
