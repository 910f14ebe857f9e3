// SurfaceTextures: the surface patterns uploaded once as one array texture (a layer per
// Surface, mipmapped, repeating).
#pragma once
#include <cstdint>
#include <future>
#include <vector>

namespace wf {

class SurfaceTextures {
 public:
  SurfaceTextures() = default;
  ~SurfaceTextures();
  SurfaceTextures(const SurfaceTextures&) = delete;
  SurfaceTextures& operator=(const SurfaceTextures&) = delete;

  // Starts making the patterns (pure arithmetic, one worker per layer) so that they are ready
  // by Create; the renderer calls it first thing, before its font and shaders.
  void StartPatterns();
  // Uploads the patterns (starting them here if StartPatterns was not called).
  void Create();
  unsigned texture() const { return _texture; }

 private:
  using Levels = std::vector<std::vector<uint8_t>>;  // one layer's mip chain, largest first
  std::vector<std::future<Levels>> _pending;
  unsigned _texture = 0;
};

}  // namespace wf
