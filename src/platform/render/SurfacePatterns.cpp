#include "platform/render/SurfacePatterns.h"

#include <algorithm>
#include <cmath>

namespace wf::SurfacePatterns {

namespace {

constexpr float kPi = 3.14159265f;

// A repeatable hash of a lattice cell (no shared state, same on every run).
float Hash(int x, int y, int seed) {
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
               static_cast<uint32_t>(seed) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return static_cast<float>((h ^ (h >> 16)) & 0xffffu) / 65535.0f;
}

// Smooth value noise on a lattice of cellsU x cellsV per picture, wrapping at the edges.
float Noise(float u, float v, int cellsU, int cellsV, int seed) {
  float x = u * cellsU, y = v * cellsV;
  int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  float fx = x - x0, fy = y - y0;
  auto at = [&](int i, int j) {
    return Hash(((i % cellsU) + cellsU) % cellsU, ((j % cellsV) + cellsV) % cellsV, seed);
  };
  float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
  float a = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
  float b = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
  return a + (b - a) * sy;
}

float Smooth(float edge0, float edge1, float x) {
  float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

// Distance to the nearest line of a grid with `count` lines across, in picture units.
float GridDistance(float u, int count) {
  float f = u * count;
  return std::abs(f - std::round(f)) / count;
}

struct Texel {
  float r, g, b, a;
};

// Floor tiles: 2 x 2 per picture, grout lines, a slight shade per tile and a fine speckle.
Texel Tiles(float u, float v) {
  float grout = Smooth(0.004f, 0.012f, std::min(GridDistance(u, 2), GridDistance(v, 2)));
  int tx = static_cast<int>(u * 2), ty = static_cast<int>(v * 2);
  float shade = 0.93f + 0.07f * Hash(tx, ty, 3);
  float speckle = 0.97f + 0.03f * Noise(u, v, 64, 64, 5);
  float l = (0.62f + (shade - 0.62f) * grout) * speckle;
  return {l, l, l, 1};
}

// Wall panels: one panel with a bevelled seam, a rivet in each corner and faint streaks.
Texel Panels(float u, float v) {
  float d = std::min(GridDistance(u, 1), GridDistance(v, 1));
  float seam = 0.72f + 0.28f * Smooth(0.006f, 0.02f, d);
  float bevel = d < 0.035f ? 0.96f : 1.0f;
  float rivet = 1.0f;
  for (float cx : {0.06f, 0.94f})
    for (float cy : {0.06f, 0.94f})
      if (std::hypot(u - cx, v - cy) < 0.014f) rivet = 0.8f;
  float streak = 0.97f + 0.03f * Noise(u, v, 4, 16, 7);
  float l = seam * bevel * rivet * streak;
  return {l, l, l, 1};
}

// Wood grain: four planks, wavy rings along each one, a darker gap between planks.
Texel Grain(float u, float v) {
  int plank = static_cast<int>(v * 4);
  float warp = Noise(u, v, 8, 8, 11 + plank) * 0.9f;
  float rings = 0.5f + 0.5f * std::sin((v * 4 + warp) * 2 * kPi * 3 + Hash(plank, 0, 13) * 6);
  float fibre = Noise(u, v, 64, 128, 17);
  float gap = Smooth(0.003f, 0.01f, GridDistance(v, 4));
  float l = (0.78f + 0.14f * rings + 0.08f * fibre) * (0.55f + 0.45f * gap);
  return {l, l, l, 1};
}

// A twisted rope: diagonal strands with dark grooves between them.
Texel Rope(float u, float v) {
  float s = std::fmod(u * 4 + v * 4, 1.0f);
  float strand = std::sin(s * kPi);
  float l = 0.7f + 0.3f * std::sqrt(std::max(strand, 0.0f));
  return {l, l, l, 1};
}

// A face looking out along the head's +z: (u, v) spans the front of the head, v up.
Texel Face(float u, float v) {
  float x = u - 0.5f, y = v - 0.5f;
  float cover = 0;
  Texel ink{0.1f, 0.08f, 0.08f, 0};
  for (float ex : {-0.13f, 0.13f}) {
    float eye = std::hypot((x - ex) / 0.07f, (y - 0.05f) / 0.09f);
    float white = std::hypot((x - ex) / 0.1f, (y - 0.05f) / 0.11f);
    if (white < 1 && eye >= 1) {
      ink = {0.97f, 0.97f, 0.97f, 1};
      cover = 1 - Smooth(0.85f, 1.0f, white);
    }
    if (eye < 1) {
      ink = {0.08f, 0.07f, 0.08f, 1};
      cover = 1;
    }
    // Brows slant down towards the nose: the enemies look cross.
    float bx = (x - ex) / 0.1f, by = y - 0.19f + (ex < 0 ? -1 : 1) * (x - ex) * 0.35f;
    if (std::abs(bx) < 1 && std::abs(by) < 0.026f) {
      ink = {0.16f, 0.1f, 0.08f, 1};
      cover = 1;
    }
  }
  // A flat, firm mouth.
  float my = y + 0.17f;
  if (std::abs(x) < 0.11f && std::abs(my + x * x * 1.2f) < 0.024f) {
    ink = {0.35f, 0.12f, 0.12f, 1};
    cover = 1;
  }
  ink.a = cover;
  return ink;
}

uint8_t Byte(float x) { return static_cast<uint8_t>(std::clamp(x, 0.0f, 1.0f) * 255.0f + 0.5f); }

}  // namespace

std::vector<uint8_t> Make(Surface surface) {
  std::vector<uint8_t> out(static_cast<size_t>(kSize) * kSize * 4);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      float u = (x + 0.5f) / kSize, v = (y + 0.5f) / kSize;
      Texel t{1, 1, 1, 1};
      switch (surface) {
        case Surface::None:
          break;
        case Surface::Tiles:
          t = Tiles(u, v);
          break;
        case Surface::Panels:
          t = Panels(u, v);
          break;
        case Surface::Grain:
          t = Grain(u, v);
          break;
        case Surface::Face:
          t = Face(u, v);
          break;
        case Surface::Rope:
          t = Rope(u, v);
          break;
      }
      uint8_t* p = &out[(static_cast<size_t>(y) * kSize + x) * 4];
      p[0] = Byte(t.r);
      p[1] = Byte(t.g);
      p[2] = Byte(t.b);
      p[3] = Byte(t.a);
    }
  return out;
}

std::vector<uint8_t> Halve(const std::vector<uint8_t>& picture, int size) {
  const int half = std::max(size / 2, 1);
  std::vector<uint8_t> out(static_cast<size_t>(half) * half * 4);
  auto at = [&](int x, int y, int c) {
    return static_cast<int>(
        picture[(static_cast<size_t>(std::min(y, size - 1)) * size + std::min(x, size - 1)) * 4 + c]);
  };
  for (int y = 0; y < half; ++y)
    for (int x = 0; x < half; ++x)
      for (int c = 0; c < 4; ++c) {
        int sum =
            at(2 * x, 2 * y, c) + at(2 * x + 1, 2 * y, c) + at(2 * x, 2 * y + 1, c) + at(2 * x + 1, 2 * y + 1, c);
        out[(static_cast<size_t>(y) * half + x) * 4 + c] = static_cast<uint8_t>((sum + 2) / 4);
      }
  return out;
}

float WorldSpan(Surface surface) {
  switch (surface) {
    case Surface::Tiles:
      return 2.0f;  // 1 m tiles
    case Surface::Panels:
      return 2.0f;  // 2 m panels
    case Surface::Grain:
      return 2.0f;  // 0.5 m planks
    case Surface::Rope:
      return 0.25f;
    default:
      return 1.0f;
  }
}

}  // namespace wf::SurfacePatterns
