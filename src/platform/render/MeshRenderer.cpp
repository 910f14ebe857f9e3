#include "platform/render/MeshRenderer.h"

#include "platform/render/MeshFilter.h"
#include "platform/scene/GameObject.h"

namespace wf {

void MeshRenderer::Describe(ComponentFields<MeshRenderer>& f) { f.Inherit<Drawable>(); }
WF_REGISTER_COMPONENT(MeshRenderer)

Bounds MeshRenderer::worldBounds() {
  MeshFilter* filter = GetComponent<MeshFilter>();
  if (!filter || !filter->mesh()) return {};
  return filter->mesh()->bounds().Transformed(transform().localToWorldMatrix());
}

void MeshRenderer::Collect(RenderQueue& queue, const glm::vec3&) {
  MeshFilter* filter = GetComponent<MeshFilter>();
  if (!filter || !filter->mesh() || filter->mesh()->indices().empty()) return;
  queue.meshes.push_back({filter->mesh(), transform().localToWorldMatrix(), drawColor(), drawLit()});
}

}  // namespace wf
