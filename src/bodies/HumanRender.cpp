// Human, renderer side: the skinned renderers that take the death material.
#include "bodies/Human.h"
#include "platform/render/MeshRenderer.h"

namespace wf {

void Human::DescribeRenderers(ComponentFields<Human>& f) { f.Field("_skinRenderers", &Human::_skinRenderers); }

void Human::ApplyDieMaterial() {
  if (!_dieMaterial) return;
  for (auto& r : _skinRenderers)
    if (r) r->SetSharedMaterial(_dieMaterial);
}

}  // namespace wf
