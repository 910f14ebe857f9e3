// SegmentLapLook: dresses a segment for the lap of the run it was made in, so the second pass
// through the template list does not look like the first: its renderers take the lap's material
// and only the lap's set piece is shown. Owns nothing; the run manager applies it at creation.
#pragma once
#include <vector>

#include "platform/render/Material.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Reflection.h"

namespace wf {

class MeshRenderer;

class SegmentLapLook : public Behaviour {
  WF_COMPONENT(SegmentLapLook)

 public:
  // lap counts from 0; materials and set pieces cycle when the run has more laps than entries.
  void Apply(int lap);
  int AppliedLap() const { return _appliedLap; }

 private:
  std::vector<Ref<MeshRenderer>> _renderers;
  std::vector<MaterialRef> _lapMaterials;
  std::vector<Ref<GameObject>> _lapSetPieces;
  int _appliedLap = -1;
};

}  // namespace wf
