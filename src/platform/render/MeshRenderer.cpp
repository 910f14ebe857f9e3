/*
 * Turns the object's MeshFilter mesh and pose into a culling box and one queue entry per Collect.
 * Both paths go through Filter, so a missing filter or mesh yields an empty box and no draw.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/render/MeshFilter.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

namespace wf {

void MeshRenderer::Describe(ComponentFields<MeshRenderer>& f) { f.Inherit<Drawable>(); }
WF_REGISTER_COMPONENT(MeshRenderer)

MeshFilter* MeshRenderer::Filter() {
  const uint64_t version = gameObject().componentsVersion();
  if (version != _filterVersion) {
    _filter = GetComponent<MeshFilter>();
    _filterVersion = version;
  }
  return _filter.Get();
}

Bounds MeshRenderer::worldBounds() {
  MeshFilter* filter = Filter();
  if (!filter || !filter->mesh()) return {};
  // Kept while neither the pose nor the mesh changed (most scenery never moves).
  const Mesh* mesh = filter->mesh().get();
  const uint64_t pose = transform().PoseVersion();
  // The address is compared as well as the version because two different meshes can have equal
  // versions. Any new input to the box needs its own check here, or culling would use a stale box.
  if (mesh != _boundsMesh || mesh->version() != _boundsMeshVersion || pose != _boundsPose) {
    _bounds = mesh->bounds().Transformed(transform().localToWorldMatrix());
    _boundsMesh = mesh;
    _boundsMeshVersion = mesh->version();
    _boundsPose = pose;
  }
  return _bounds;
}

void MeshRenderer::Collect(RenderQueue& queue, const glm::vec3&) {
  MeshFilter* filter = Filter();
  if (!filter || !filter->mesh() || filter->mesh()->indices().empty()) return;
  queue.meshes.push_back(MakeDraw(filter->mesh(), transform().localToWorldMatrix()));
}

}  // namespace wf
