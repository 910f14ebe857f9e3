/*
 * Owns a GL framebuffer with its colour texture and depth renderbuffer, and recreates all three
 * together when the size changes. Until Resize has made them the framebuffer name is 0, which GL
 * takes as the window's own. The GL calls need a current context, also those made from the
 * destructor.
 */
#include "platform/render/RenderTarget.h"

#include <epoxy/gl.h>

#include <cstring>

namespace wf {

RenderTarget::~RenderTarget() { Release(); }

// Zeroing the names and the size makes a second call delete nothing and keeps Resize from taking
// its early return.
void RenderTarget::Release() {
  if (_fbo) glDeleteFramebuffers(1, &_fbo);
  if (_color) glDeleteTextures(1, &_color);
  if (_depth) glDeleteRenderbuffers(1, &_depth);
  _fbo = _color = _depth = 0;
  _width = _height = 0;
}

bool RenderTarget::Resize(int width, int height) {
  if (width == _width && height == _height && _fbo) return true;
  Release();
  _width = width;
  _height = height;
  glGenTextures(1, &_color);
  glBindTexture(GL_TEXTURE_2D, _color);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  // GL's default minification filter expects mipmaps; this texture has none and would be
  // incomplete without a plain filter.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glGenRenderbuffers(1, &_depth);
  glBindRenderbuffer(GL_RENDERBUFFER, _depth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  glGenFramebuffers(1, &_fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _color, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _depth);
  bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  // The window's framebuffer is bound on return, so callers must Bind() before drawing here.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return ok;
}

void RenderTarget::Bind() const {
  glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
  glViewport(0, 0, _width, _height);
}

std::vector<uint8_t> RenderTarget::ReadPixels() const { return ReadPixels(_fbo, _width, _height); }

std::vector<uint8_t> RenderTarget::ReadPixels(unsigned framebuffer, int width, int height) {
  std::vector<uint8_t> bottomUp(static_cast<size_t>(width) * height * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  // GL reads bottom row first; images store the top row first.
  std::vector<uint8_t> out(bottomUp.size());
  size_t row = static_cast<size_t>(width) * 4;
  // With height 3, output rows 0, 1 and 2 come from read rows 2, 1 and 0.
  for (int y = 0; y < height; ++y)
    std::memcpy(&out[static_cast<size_t>(y) * row], &bottomUp[static_cast<size_t>(height - 1 - y) * row], row);
  return out;
}

}  // namespace wf
