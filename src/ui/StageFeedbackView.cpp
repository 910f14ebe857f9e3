/*
 * Paints the state of the StageFeedback on the same object and keeps no animation state of its
 * own: sizes, positions and fades are worked out anew on each draw from the ages held there. Draw
 * turns the rectangle into screen corners and a unit scale, then paints the clear banner, the kill
 * moments and the corner label in that order, so the later ones lie on top. Screen y grows upward
 * throughout, which is why offsets below the top edge are subtracted.
 */
#include "ui/StageFeedbackView.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/render/Camera.h"
#include "platform/scene/World.h"
#include "platform/ui/UIPainter.h"
#include "platform/ui/UIRect.h"
#include "ui/StageFeedback.h"

namespace wf {

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kReferenceHeight = 1920;

float EaseOut(float t) { return 1 - (1 - t) * (1 - t) * (1 - t); }

Color WithAlpha(Color c, float a) {
  c.a *= std::clamp(a, 0.0f, 1.0f);
  return c;
}

std::vector<glm::vec2> Circle(glm::vec2 centre, float radius, int sides = 20) {
  std::vector<glm::vec2> pts;
  for (int i = 0; i < sides; ++i) {
    float a = 2 * kPi * i / sides;
    pts.push_back(centre + radius * glm::vec2(std::cos(a), std::sin(a)));
  }
  return pts;
}

// A thin quad from `from` along `dir` (unit), `length` long and `width` wide.
std::vector<glm::vec2> Streak(glm::vec2 from, glm::vec2 dir, float length, float width) {
  // `dir` turned by 90 degrees and cut to half the width, so the quad is centred on the line.
  glm::vec2 side(-dir.y * width * 0.5f, dir.x * width * 0.5f);
  glm::vec2 to = from + dir * length;
  return {from - side, to - side, to + side, from + side};
}

// Text with a soft dark shadow, centred on `centre`.
void ShadowedText(UIPainter& p, const std::string& text, glm::vec2 centre, float size, Color colour) {
  glm::vec2 extent = p.MeasureText(text, size);
  glm::vec2 topLeft(centre.x - extent.x * 0.5f, centre.y + extent.y * 0.5f);
  // The shadow moves right and down by 5% of the text size, but by no less than one pixel. Its
  // alpha follows the text's, so both fade together.
  float off = std::max(1.0f, size * 0.05f);
  p.Text(text, topLeft + glm::vec2(off, -off), size, 0, Color(0, 0, 0, colour.a * 0.55f));
  p.Text(text, topLeft, size, 0, colour);
}

// Repeatable number from 0 to 1, relying on unsigned wrap-around. The same seed and index give the
// same value on every frame, so a particle keeps its path without being stored.
float Hash(uint32_t seed, int i) {
  uint32_t h = seed * 2654435761u + static_cast<uint32_t>(i) * 2246822519u;
  h = (h ^ (h >> 15)) * 2654435769u;
  return static_cast<float>((h ^ (h >> 13)) & 0xffffu) / 65535.0f;
}

}  // namespace

void StageFeedbackView::Describe(ComponentFields<StageFeedbackView>& f) {
  f.Inherit<UIGraphic>()
      .Field("_markColor", &StageFeedbackView::_markColor)
      .Field("_burstColor", &StageFeedbackView::_burstColor)
      .Field("_bannerColor", &StageFeedbackView::_bannerColor);
}
WF_REGISTER_COMPONENT(StageFeedbackView)

void StageFeedbackView::Draw(UIPainter& painter, const UIRect& rect, float groupAlpha) const {
  const StageFeedback* f = GetComponent<StageFeedback>();
  if (!f || groupAlpha <= 0) return;
  glm::vec2 corners[4];
  rect.ScreenCorners(corners);
  // Taking two opposite corners as minimum and maximum expects an unrotated rectangle; an empty or
  // flipped one draws nothing.
  glm::vec2 min = corners[0], max = corners[2];
  float height = max.y - min.y;
  if (height <= 0 || max.x <= min.x) return;
  // Only the height sets the scale: 960 pixels give 0.5, whatever the width.
  float unit = height / kReferenceHeight;
  float alpha = groupAlpha * _color.a;
  DrawClear(painter, *f, min, max, unit, alpha);
  DrawKills(painter, *f, unit, alpha);
  DrawCorner(painter, *f, {min.x, max.y}, unit, alpha);
}

void StageFeedbackView::DrawCorner(UIPainter& p, const StageFeedback& f, glm::vec2 topLeft, float unit,
                                   float alpha) const {
  if (f.stageLabel().empty()) return;
  // Under the kill counter (130 from the top, 120 tall), left-aligned with it; the endless
  // mode's lives sit here too, but the label is only shown in normal play.
  float left = topLeft.x + 40 * unit;
  // The label starts at 1.5 times its size and settles at 1 after 0.45 s. Its extent is measured
  // at the popped size, so the left edge stays put while the text shrinks.
  float pop = 1 + 0.5f * (1 - EaseOut(std::clamp(f.stageAge() / 0.45f, 0.0f, 1.0f)));
  float size = 58 * unit * pop;
  glm::vec2 extent = p.MeasureText(f.stageLabel(), size);
  ShadowedText(p, f.stageLabel(), {left + extent.x * 0.5f, topLeft.y - 260 * unit}, size,
               WithAlpha(kWhite, alpha));

  float r = 15 * unit, step = 44 * unit;
  float y = topLeft.y - 325 * unit;
  // Marks count targets and do not stand for particular ones: with 5 targets and 3 left, the first
  // three are filled and the last two are bare rings.
  for (int i = 0; i < f.targets(); ++i) {
    glm::vec2 c(left + r + step * static_cast<float>(i), y);
    std::vector<glm::vec2> ring = Circle(c, r);
    // Standing targets are filled; broken ones leave an empty ring.
    if (i < f.targetsLeft()) {
      p.FillConvex(Circle(c + glm::vec2(2 * unit, -2 * unit), r), Color(0, 0, 0, 0.4f * alpha));
      p.FillConvex(ring, WithAlpha(_markColor, alpha));
    }
    p.StrokeClosed(ring, 4 * unit, WithAlpha(kWhite, alpha));
  }
}

void StageFeedbackView::DrawKills(UIPainter& p, const StageFeedback& f, float unit, float alpha) const {
  Camera* cam = Camera::Main(world());
  if (!cam || f.killMomentSeconds() <= 0) return;
  for (const StageFeedback::KillMoment& k : f.killMoments()) {
    glm::vec3 s = cam->WorldToScreenPoint(k.position);
    if (s.z <= 0) continue;  // behind the camera
    glm::vec2 at(s.x, s.y);
    // t runs evenly over the moment and drives the fade; e drives the distances, so the burst
    // shoots out and then slows. With a 0.9 s moment, age 0.45 gives t = 0.5 and e = 0.875.
    float t = std::clamp(k.age / f.killMomentSeconds(), 0.0f, 1.0f), e = EaseOut(t);
    float fade = 1 - t;
    // A quick white pop, a ring and sparks flying out.
    if (t < 0.25f) p.FillConvex(Circle(at, (40 + 120 * t) * unit), WithAlpha(kWhite, alpha * (1 - t * 4) * 0.8f));
    p.StrokeClosed(Circle(at, (30 + 170 * e) * unit, 28), 8 * unit * fade, WithAlpha(_burstColor, alpha * fade));
    const int sparks = 12;
    for (int i = 0; i < sparks; ++i) {
      // Each spark has a 30 degree slot and is shifted by at most 18 degrees within it, so
      // neighbours stay at least 12 degrees apart.
      float a = 2 * kPi * (i + Hash(k.seed, i) * 0.6f) / sparks;
      glm::vec2 dir(std::cos(a), std::sin(a));
      // The index offset of 50 draws other hash values than the angle does, so reach and direction
      // are not tied together.
      float reach = (50 + (150 + 90 * Hash(k.seed, i + 50)) * e) * unit;
      p.FillConvex(Streak(at + dir * reach, dir, 34 * unit * fade + 4 * unit, 9 * unit),
                   WithAlpha(_burstColor, alpha * fade));
    }
    // "+1" rises from the body and fades at the end.
    float rise = (70 + 170 * e) * unit;
    // Shrinks from 114 to 84 units in the first fifth of the moment. The squared fade below keeps
    // the text readable for longer than the sparks: at t = 0.5 it still has 0.75 of its alpha.
    float size = (84 + 30 * (1 - std::min(t * 5, 1.0f))) * unit;
    ShadowedText(p, "+1", at + glm::vec2(0, rise), size, WithAlpha(_burstColor, alpha * (1 - t * t)));
  }
}

void StageFeedbackView::DrawClear(UIPainter& p, const StageFeedback& f, glm::vec2 min, glm::vec2 max, float unit,
                                  float alpha) const {
  float age = f.clearAge(), span = f.clearMomentSeconds();
  if (age < 0 || span <= 0 || age >= span) return;
  // The smaller of the two ramps wins. With a 2 s span the banner fades in until 0.18 s and starts
  // to fade out at 1.7 s.
  float in = std::clamp(age / 0.18f, 0.0f, 1.0f), out = std::clamp((span - age) / 0.3f, 0.0f, 1.0f);
  float a = alpha * std::min(in, out);
  float cy = min.y + (max.y - min.y) * 0.62f, half = 110 * unit * EaseOut(in);
  p.FillConvex({{min.x, cy - half}, {max.x, cy - half}, {max.x, cy + half}, {min.x, cy + half}},
               WithAlpha(_bannerColor, a));
  for (float edge : {cy - half, cy + half})
    p.FillConvex(
        {{min.x, edge - 4 * unit}, {max.x, edge - 4 * unit}, {max.x, edge + 4 * unit}, {min.x, edge + 4 * unit}},
        WithAlpha(_burstColor, a));
  float pop = 1 + 0.35f * (1 - EaseOut(std::clamp(age / 0.3f, 0.0f, 1.0f)));
  glm::vec2 centre((min.x + max.x) * 0.5f, cy);
  ShadowedText(p, "STAGE CLEAR", centre, 116 * unit * pop, WithAlpha(kWhite, a));

  // Confetti thrown up and out from the banner, falling back under gravity.
  const Color colours[] = {_burstColor, _markColor, Color::FromBytes(90, 200, 255),
                           Color::FromBytes(120, 230, 140)};
  for (int i = 0; i < 48; ++i) {
    // The angle stays between 18 and 162 degrees, so each piece starts upward. The fixed seeds
    // repeat the same throw at each clear.
    float ang = kPi * (0.1f + 0.8f * Hash(7, i)), speed = (700 + 900 * Hash(11, i)) * unit;
    glm::vec2 v(std::cos(ang) * speed * (i % 2 ? 1.0f : -1.0f), std::sin(ang) * speed);
    // Position comes straight from the age, with no step from frame to frame, so the frame rate
    // does not alter the path. A piece leaving upward at 1000 units per second peaks at about 0.36
    // s and is back at banner height at about 0.71 s.
    glm::vec2 pos = centre + v * age + glm::vec2(0, -1400 * unit) * age * age;
    float spin = age * (4 + 6 * Hash(13, i)), s = 12 * unit;
    glm::vec2 d(std::cos(spin), std::sin(spin));
    glm::vec2 side(-d.y, d.x);
    p.FillConvex({pos - d * s - side * s * 0.5f, pos + d * s - side * s * 0.5f, pos + d * s + side * s * 0.5f,
                  pos - d * s + side * s * 0.5f},
                 WithAlpha(colours[i % 4], a));
  }
}

}  // namespace wf
