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

// The next mip level of a square RGBA picture `size` texels wide: each texel the rounded mean of
// the 2 x 2 below it. Built here because the GL driver's own mipmap pass costs a shader build.
std::vector<uint8_t> Halve(const std::vector<uint8_t>& picture, int size);

// World units one picture spans on a surface (the face is mapped onto the head instead).
float WorldSpan(Surface surface);

}  // namespace wf::SurfacePatterns
