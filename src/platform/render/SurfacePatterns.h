// SurfacePatterns: the surface pictures the renderer makes at start, one square RGBA image per
// Surface, bottom row first. Pattern layers hold a brightness the base colour is multiplied by
// (white = unchanged); the face layer holds features in its colour and their cover in alpha.
// Every pattern wraps at its edges, so it repeats without seams.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/render/Material.h"

namespace wf::SurfacePatterns {

inline constexpr int kSize = 256;

// kSize * kSize * 4 bytes.
std::vector<uint8_t> Make(Surface surface);

// World units one picture spans on a surface (the face is mapped onto the head instead).
float WorldSpan(Surface surface);

}  // namespace wf::SurfacePatterns
