#include "platform/render/SurfaceTextures.h"

#include <epoxy/gl.h>

#include "platform/render/SurfacePatterns.h"

namespace wf {

SurfaceTextures::~SurfaceTextures() {
  if (_texture) glDeleteTextures(1, &_texture);
}

void SurfaceTextures::Create() {
  constexpr int size = SurfacePatterns::kSize;
  glGenTextures(1, &_texture);
  glBindTexture(GL_TEXTURE_2D_ARRAY, _texture);
  glTexImage3D(GL_TEXTURE_2D_ARRAY, 0, GL_RGBA8, size, size, kSurfaceCount, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  for (int layer = 0; layer < kSurfaceCount; ++layer) {
    std::vector<uint8_t> pixels = SurfacePatterns::Make(static_cast<Surface>(layer));
    glTexSubImage3D(GL_TEXTURE_2D_ARRAY, 0, 0, 0, layer, size, size, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  }
  glGenerateMipmap(GL_TEXTURE_2D_ARRAY);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, GL_REPEAT);
  glBindTexture(GL_TEXTURE_2D_ARRAY, 0);
}

}  // namespace wf
