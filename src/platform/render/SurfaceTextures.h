// SurfaceTextures: the surface patterns uploaded once as one array texture (a layer per
// Surface, mipmapped, repeating).
#pragma once

namespace wf {

class SurfaceTextures {
 public:
  SurfaceTextures() = default;
  ~SurfaceTextures();
  SurfaceTextures(const SurfaceTextures&) = delete;
  SurfaceTextures& operator=(const SurfaceTextures&) = delete;

  void Create();
  unsigned texture() const { return _texture; }

 private:
  unsigned _texture = 0;
};

}  // namespace wf
