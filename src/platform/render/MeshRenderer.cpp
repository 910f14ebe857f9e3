#include "platform/render/MeshRenderer.h"

#include "platform/render/MeshFilter.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

namespace wf {

void MeshRenderer::Describe(ComponentFields<MeshRenderer>& f) { f.Inherit<Drawable>(); }
WF_REGISTER_COMPONENT(MeshRenderer)

MeshFilter* MeshRenderer::Filter() {
  const uint64_t version = world().structureVersion();
  if (version != _filterVersion) {
    _filter = GetComponent<MeshFilter>();
    _filterVersion = version;
  }
  return _filter.Get();
}

Bounds MeshRenderer::worldBounds() {
  MeshFilter* filter = Filter();
  if (!filter || !filter->mesh()) return {};
  return filter->mesh()->bounds().Transformed(transform().localToWorldMatrix());
}

void MeshRenderer::Collect(RenderQueue& queue, const glm::vec3&) {
  MeshFilter* filter = Filter();
  if (!filter || !filter->mesh() || filter->mesh()->indices().empty()) return;
  queue.meshes.push_back({filter->mesh(), transform().localToWorldMatrix(), drawColor(), drawLit()});
}

}  // namespace wf
