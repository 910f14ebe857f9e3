/*
 * Picks a material and a set piece from two separate lists, each by lap modulo its own length; an
 * empty list changes nothing.
 */
#include "endless/SegmentLapLook.h"

#include "platform/render/MeshRenderer.h"

namespace wf {

void SegmentLapLook::Describe(ComponentFields<SegmentLapLook>& f) {
  f.Field("_renderers", &SegmentLapLook::_renderers);
  f.Field("_lapMaterials", &SegmentLapLook::_lapMaterials);
  f.Field("_lapSetPieces", &SegmentLapLook::_lapSetPieces);
}
WF_REGISTER_COMPONENT(SegmentLapLook)

void SegmentLapLook::Apply(int lap) {
  // Negative laps count as 0, since the size_t casts below would turn them into huge numbers.
  if (lap < 0) lap = 0;
  _appliedLap = lap;
  if (!_lapMaterials.empty()) {
    const MaterialRef& m = _lapMaterials[static_cast<size_t>(lap) % _lapMaterials.size()];
    for (const Ref<MeshRenderer>& r : _renderers)
      if (MeshRenderer* renderer = r.Get()) renderer->SetSharedMaterial(m);
  }
  if (!_lapSetPieces.empty()) {
    // With 3 pieces, lap 4 shows piece 1 and hides 0 and 2.
    const size_t shown = static_cast<size_t>(lap) % _lapSetPieces.size();
    for (size_t i = 0; i < _lapSetPieces.size(); ++i)
      if (GameObject* piece = _lapSetPieces[i].Get()) piece->SetActive(i == shown);
  }
}

}  // namespace wf
