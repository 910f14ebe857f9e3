// Stage026SubManager: two wind zones that push sideways, one way above and the other way below:
// every physics step, each body inside is accelerated by (forceX, forceY, 0) in the upper zone and
// (-forceX, forceY, 0) in the lower one; a body part is pushed and its enemy's own body with it.
// Its smoke list and smoke handler are kept unconnected: nothing burns in this stage.
#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "bodies/ChildTrigger.h"
#include "stages/StageSubManager.h"

namespace wf {

class Collider;
class ParticleEffect;

class Stage026SubManager : public StageSubManager {
  WF_COMPONENT(Stage026SubManager)

 public:
  // The unconnected smoke handler (as the lava stage's).
  void TryPlaySmoke(Collider& other);

 protected:
  void InitializeUnique() override;

 private:
  void Push(Collider& other, const glm::vec3& acceleration);

  Ref<ChildTrigger> _killTriggerOver;
  Ref<ChildTrigger> _killTriggerUnder;
  float _forceX = 0;
  float _forceY = 0;
  std::vector<Ref<ParticleEffect>> _effectSmokeList;
};

}  // namespace wf
