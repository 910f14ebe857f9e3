// GimmickGenerator: clones its template at its own position every few seconds for as long as it
// lives (the clones become its children). Owns the looping call.
#pragma once
#include "platform/scene/Assets.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Reflection.h"
#include "platform/tween/TweenHandle.h"
#include "stages/gimmicks/GimmickState.h"

namespace wf {

class GimmickGenerator : public Behaviour, public GimmickState {
  WF_COMPONENT(GimmickGenerator)
 public:
  const char* GimmickKind() const override { return "GimmickGenerator"; }
  std::string GimmickStateName() const override { return _twinner.IsActive() ? "running" : "stopped"; }
  Transform* GimmickTransform() override { return &transform(); }
  int GeneratedCount() const { return _generated; }

  void GenarateGimmick();

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  AssetRef<Prefab> _generateGimmick;
  float _duration = 1;
  TweenHandle _twinner;
  int _generated = 0;
};

}  // namespace wf
