// TemplatePictureRenderer: the GL side of TemplatePictures. Builds each requested template in a
// scratch world of its own (so nothing of it reaches the game's world), frames what it draws
// and renders it into an offscreen texture that the UI then shows. Owns those textures and
// frees each once no picture refers to it.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/render/TemplatePictures.h"

namespace wf {

class World;
class RenderTarget;
class GlProgram;
class GpuMeshCache;

class TemplatePictureRenderer {
 public:
  TemplatePictureRenderer();
  ~TemplatePictureRenderer();
  TemplatePictureRenderer(const TemplatePictureRenderer&) = delete;
  TemplatePictureRenderer& operator=(const TemplatePictureRenderer&) = delete;

  // Draws the world's pending pictures (needs the window's GL context current). Leaves the
  // framebuffer unbound; the caller sets up its own state afterwards.
  void RenderPending(World& world);
  size_t textureCount() const { return _targets.size(); }

 private:
  struct Target;
  bool Setup();
  void Draw(World& world, TemplatePictures::Pending& p);

  std::unique_ptr<GlProgram> _program;
  std::unique_ptr<GpuMeshCache> _meshes;
  std::vector<std::unique_ptr<Target>> _targets;
  std::string _error;  // set when the program cannot be built; nothing is drawn then
  bool _setup = false;
};

}  // namespace wf
