// Color: float RGBA in [0, 1]. Asset files write colours as 8-bit RGBA ([r, g, b, a] 0–255 or
// "#RRGGBB[AA]"); float → 8-bit clamps, scales by 255 and rounds half to even.
#pragma once
#include <array>
#include <cstdint>

namespace wf {

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  static Color FromBytes(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
    return Color(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f);
  }
  std::array<uint8_t, 4> ToBytes() const;
  friend bool operator==(const Color&, const Color&) = default;
};

inline constexpr Color kWhite{1, 1, 1, 1};
inline constexpr Color kBlack{0, 0, 0, 1};
inline constexpr Color kClear{0, 0, 0, 0};

}  // namespace wf
