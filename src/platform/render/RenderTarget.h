// RenderTarget: an offscreen framebuffer (colour texture and depth buffer) the scene is drawn
// into; the window shows its texture, and screenshots read it back.
#pragma once
#include <cstdint>
#include <vector>

namespace wf {

class RenderTarget {
 public:
  RenderTarget() = default;
  ~RenderTarget();
  RenderTarget(const RenderTarget&) = delete;
  RenderTarget& operator=(const RenderTarget&) = delete;

  // (Re)creates the buffers when the size changed; false if the driver refuses the format.
  bool Resize(int width, int height);
  void Bind() const;
  // RGBA bytes, top row first.
  std::vector<uint8_t> ReadPixels() const;
  // The same of any framebuffer (0: the window's).
  static std::vector<uint8_t> ReadPixels(unsigned framebuffer, int width, int height);
  int width() const { return _width; }
  // The colour texture (GL name) the target draws into.
  unsigned colorTexture() const { return _color; }
  int height() const { return _height; }

 private:
  void Release();
  unsigned _fbo = 0, _color = 0, _depth = 0;
  int _width = 0, _height = 0;
};

}  // namespace wf
