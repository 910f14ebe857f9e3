// Drawable: the base of every component that draws for the cameras (mesh, rope and particle
// renderers). It owns the renderer's material slots and its visibility state, which the
// visibility pass updates each frame against the main camera.
#pragma once
#include <vector>

#include "platform/render/Material.h"
#include "platform/render/RenderQueue.h"
#include "platform/scene/Bounds.h"
#include "platform/scene/Reflection.h"

namespace wf {

class Drawable : public Component {
 public:
  // Shared slot 0 (none when empty). Writing it shares the material.
  const MaterialRef& sharedMaterial() const;
  void SetSharedMaterial(MaterialRef m);
  // This renderer's own instance of slot 0, copied from the shared one the first time it is
  // asked for; later changes to it touch no other renderer.
  const MaterialRef& material();
  const std::vector<MaterialRef>& sharedMaterials() const { return _materials; }
  void SetSharedMaterials(std::vector<MaterialRef> m);

  // A white flash over the shading, 0..1 (feedback; no effect on play).
  float flash() const { return _flash; }
  void SetFlash(float amount) { _flash = amount; }

  // Seen by the main camera in the last rendered frame.
  bool isVisible() const { return _isVisible; }

  // Advance any time-driven state by dt game seconds (particles); runs before culling.
  virtual void Advance(float dt) {}
  // The world box to cull with (empty: draws nothing this frame).
  virtual Bounds worldBounds() = 0;
  // Appends what to draw this frame; eye is the camera position.
  virtual void Collect(RenderQueue& queue, const glm::vec3& eye) = 0;

  static void Describe(ComponentFields<Drawable>& f);

 protected:
  // The colour and lighting slot 0 draws with (white lit when empty).
  Color drawColor() const;
  bool drawLit() const;
  Surface drawSurface() const;
  // A queue entry with this renderer's colour, lighting, surface and flash.
  MeshDraw MakeDraw(std::shared_ptr<const Mesh> mesh, const glm::mat4& model) const;

 private:
  friend class VisibilityPass;
  std::vector<MaterialRef> _materials;
  bool _ownsInstance = false;
  bool _isVisible = false;
  bool _seenThisFrame = false;  // scratch of the visibility pass
  // The object's components version at which none of its behaviours wanted will-render (hooks
  // only ever drop out, so this holds until a component comes or goes).
  uint64_t _willRenderQuiet = 0;
  float _flash = 0;
};

}  // namespace wf
