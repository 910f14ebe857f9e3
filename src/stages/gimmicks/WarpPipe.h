// WarpPipe: whatever touches the pipe's entrance comes out at the destination, at rest; an enemy
// is moved whole and let go by the web.
#pragma once
#include "platform/scene/Behaviour.h"
#include "platform/scene/Reflection.h"
#include "stages/gimmicks/GimmickState.h"

namespace wf {

class ChildTrigger;

class WarpPipe : public Behaviour, public GimmickState {
  WF_COMPONENT(WarpPipe)
 public:
  const char* GimmickKind() const override { return "WarpPipe"; }
  std::string GimmickStateName() const override { return _warps > 0 ? "warped" : "armed"; }
  Transform* GimmickTransform() override;
  int Warps() const { return _warps; }

  void TryWarp(const Collision& collision);

 protected:
  void Start() override;

 private:
  Ref<ChildTrigger> _childCollider;
  Ref<Transform> _warpToPos;
  int _warps = 0;
};

}  // namespace wf
