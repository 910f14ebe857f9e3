#include "platform/render/NullRenderer.h"

#include "platform/render/Camera.h"
#include "platform/scene/World.h"

namespace wf {

void NullRenderer::SetScreenSize(int width, int height) {
  _width = width;
  _height = height;
}

void NullRenderer::BeginFrame(World& world) {
  if (Camera* cam = Camera::Main(world)) cam->SetPixelSize(_width, _height);
}

void NullRenderer::Render(World& world) {
  Camera* cam = Camera::Main(world);
  if (cam) cam->SetPixelSize(_width, _height);
  _pass.Run(world, cam, world.time().deltaTime, _visible);
  Camera::SetCurrent(nullptr);
  // Renderers may be gone by the next frame: keep handles, not pointers.
  _visibleRefs.assign(_visible.begin(), _visible.end());
  _visible.clear();
}

}  // namespace wf
