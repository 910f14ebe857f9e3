// NullRenderer: the renderer of headless runs. It draws nothing but runs the same visibility and
// will-render steps against the main camera as the window does, so headless runs behave alike.
#pragma once
#include <vector>

#include "platform/render/Drawable.h"
#include "platform/render/VisibilityPass.h"
#include "platform/scene/Ref.h"
#include "platform/scene/WorldSystem.h"

namespace wf {

class Drawable;

class NullRenderer : public WorldSystem {
 public:
  explicit NullRenderer(int width = 540, int height = 960) : _width(width), _height(height) {}
  void SetScreenSize(int width, int height);
  int width() const { return _width; }
  int height() const { return _height; }
  // The drawables of the last frame, as handles: one destroyed since reads as none.
  const std::vector<Ref<Drawable>>& visible() const { return _visibleRefs; }
  size_t visibleCount() const { return _visibleRefs.size(); }

  void BeginFrame(World& world) override;
  void Render(World& world) override;

 private:
  int _width, _height;
  VisibilityPass _pass;
  std::vector<Drawable*> _visible;
  // Taken at the end of each frame, while the drawables surely exist.
  std::vector<Ref<Drawable>> _visibleRefs;
};

}  // namespace wf
