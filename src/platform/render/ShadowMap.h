// ShadowMap: the main light's depth picture (a depth texture compared on lookup, filtered, so
// the mesh shader gets soft edges from a few taps) and the framebuffer that draws into it.
#pragma once

namespace wf {

class ShadowMap {
 public:
  static constexpr int kSize = 2048;

  ShadowMap() = default;
  ~ShadowMap();
  ShadowMap(const ShadowMap&) = delete;
  ShadowMap& operator=(const ShadowMap&) = delete;

  // False when the framebuffer is incomplete (the renderer then draws without shadows).
  bool Create();
  // Binds the framebuffer with its viewport and clears the depth.
  void BeginPass() const;
  unsigned texture() const { return _texture; }

 private:
  unsigned _fbo = 0, _texture = 0;
};

}  // namespace wf
