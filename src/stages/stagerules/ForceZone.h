// ForceZone: the shared body of the wind-zone stages. Every physics step each body inside the zone
// gets (0, forceY, forceZ) added to its velocity, unless the web holds it. An enemy is pushed only
// as a ragdoll; a ragdoll whose base is locked to its follower is pinned by the configured
// constraints instead (pushing it would tear it from its base).
#pragma once
#include "bodies/ChildTrigger.h"
#include "stages/StageSubManager.h"

namespace wf {

class Collider;

class ForceZone : public StageSubManager {
  WF_COMPONENT(ForceZone)

 public:
  void TryAddForce(Collider& other, float forceZ, float forceY);

 protected:
  ForceZone() = default;
  void InitializeUnique() override;

 private:
  Ref<ChildTrigger> _childTrigger;
  float _forceZ = 0;
  float _forceY = 0;
  int _gimmickOffHumanConst = 0;
};

}  // namespace wf
