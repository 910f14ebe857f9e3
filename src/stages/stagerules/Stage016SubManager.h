// Stage016SubManager: a lava pool. An enemy whose body part touches it dies at once (let go of
// the web first), and a puff of smoke rises where it fell in: smoke number n for the kill that
// leaves n targets. A plain component that joins its stage's initialise list itself.
#pragma once
#include <vector>

#include "bodies/ChildTrigger.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Reflection.h"

namespace wf {

class GameStage;
class Collider;
class ParticleEffect;

class Stage016SubManager : public Behaviour {
  WF_COMPONENT(Stage016SubManager)

 public:
  void Initialize();

 protected:
  void Awake() override;

 private:
  void OnLava(Collider& other);

  Ref<GameStage> _stage;
  Ref<ChildTrigger> _childTrigger;
  std::vector<Ref<ParticleEffect>> _effectSmokeList;
  bool _isInitialize = false;
};

}  // namespace wf
