/*
 * Turns the surface patterns into one array texture in two steps. StartPatterns launches a worker
 * per layer that computes a whole mip chain in plain memory, and Create waits for the workers and
 * uploads what they made. The list of futures joins the two steps, in layer order. The workers
 * make no GL calls, so just Create and the destructor need the GL context current.
 */
#include "platform/render/SurfaceTextures.h"

#include <epoxy/gl.h>

#include <future>
#include <vector>

#include "platform/render/SurfacePatterns.h"

namespace wf {

namespace {

// One layer's mip chain, largest first.
std::vector<std::vector<uint8_t>> MakeLevels(Surface surface) {
  std::vector<std::vector<uint8_t>> levels;
  levels.push_back(SurfacePatterns::Make(surface));
  // Sizes 256 down to 2 give eight halvings, so with the full picture there are nine levels, the
  // number Create counts for itself.
  for (int size = SurfacePatterns::kSize; size > 1; size /= 2)
    levels.push_back(SurfacePatterns::Halve(levels.back(), size));
  return levels;
}

}  // namespace

SurfaceTextures::~SurfaceTextures() {
  if (_texture) glDeleteTextures(1, &_texture);
}

void SurfaceTextures::StartPatterns() {
  if (!_pending.empty()) return;
  for (int layer = 0; layer < kSurfaceCount; ++layer)
    _pending.push_back(std::async(std::launch::async, MakeLevels, static_cast<Surface>(layer)));
}

void SurfaceTextures::Create() {
  constexpr int size = SurfacePatterns::kSize;
  StartPatterns();
  std::vector<std::future<Levels>> layers = std::move(_pending);
  _pending.clear();
  int levelCount = 0;
  for (int s = size; s >= 1; s /= 2) ++levelCount;
  glGenTextures(1, &_texture);
  glBindTexture(GL_TEXTURE_2D_ARRAY, _texture);
  for (int level = 0, s = size; level < levelCount; ++level, s /= 2)
    glTexImage3D(GL_TEXTURE_2D_ARRAY, level, GL_RGBA8, s, s, kSurfaceCount, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  for (int layer = 0; layer < kSurfaceCount; ++layer) {
    // Waits until this layer's worker is done; a future yields its result once, and rethrows here
    // what the worker threw.
    Levels levels = layers[static_cast<size_t>(layer)].get();
    for (int level = 0, s = size; level < levelCount; ++level, s /= 2)
      glTexSubImage3D(GL_TEXTURE_2D_ARRAY, level, 0, 0, layer, s, s, 1, GL_RGBA, GL_UNSIGNED_BYTE,
                      levels[static_cast<size_t>(level)].data());
  }
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, GL_REPEAT);
  glBindTexture(GL_TEXTURE_2D_ARRAY, 0);
}

}  // namespace wf
