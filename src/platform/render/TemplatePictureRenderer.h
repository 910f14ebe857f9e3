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

  // Draws the pictures held back from the last frame, and holds back the world's new requests
  // for the next one: a start's first frame (or a stage's) shows sooner without pictures nobody
  // sees yet. A held-back picture that the UI is about to show is drawn then (its texture's
  // DrawNow), inside this frame. Needs the window's GL context current; leaves the framebuffer
  // unbound, as does a picture drawn for the UI: the caller sets up its own state afterwards.
  void RenderPending(World& world);
  size_t textureCount() const { return _targets.size(); }
  size_t heldBackCount() const { return _heldBack.size(); }

 private:
  struct Target;
  bool Setup();
  void Draw(World& world, TemplatePictures::Pending& p);
  // Draws one held-back picture now (the UI asked) and lets it go.
  void DrawHeldBack(World& world, UITexture* texture);
  void FinishDrawing();

  std::unique_ptr<GlProgram> _program;
  std::unique_ptr<GpuMeshCache> _meshes;
  std::vector<std::unique_ptr<Target>> _targets;
  std::vector<TemplatePictures::Pending> _heldBack;
  std::string _error;  // set when the program cannot be built; nothing is drawn then
  bool _setup = false;
};

}  // namespace wf
