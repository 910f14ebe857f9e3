// Stage009SubManager: the seesaw stage. It knows its first target and carries a boost handler
// for the seesaw (a body landing on the far end while that target's waist rises throws the
// target up five times harder); the stage is played without the boost, so nothing connects the
// handler to the seesaw. A plain component that joins its stage's initialise list itself.
#pragma once
#include "bodies/ChildTrigger.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Reflection.h"

namespace wf {

class GameStage;
class Human;
struct Collision;

class Stage009SubManager : public Behaviour {
  WF_COMPONENT(Stage009SubManager)

 public:
  void Initialize();
  Human* human() const { return _human.Get(); }
  // The unconnected seesaw boost.
  void AddForce(const Collision& collision);

 protected:
  void Awake() override;

 private:
  Ref<GameStage> _stage;
  Ref<ChildTrigger> _seeSaw;
  Ref<Human> _human;
  bool _isInitialize = false;
};

}  // namespace wf
