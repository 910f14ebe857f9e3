// Stage019SubManager: the mirror ball of its stage turns one full turn about its local vertical
// axis every two seconds, for as long as the stage lives. A plain component that joins its
// stage's initialise list itself.
#pragma once
#include "platform/scene/Behaviour.h"
#include "platform/scene/Reflection.h"
#include "platform/tween/TweenHandle.h"

namespace wf {

class GameStage;

class Stage019SubManager : public Behaviour {
  WF_COMPONENT(Stage019SubManager)

 public:
  static constexpr float TURN_SECONDS = 2.0f;
  void Initialize();

 protected:
  void Awake() override;
  void OnDisable() override;

 private:
  Ref<GameStage> _stage;
  Ref<Transform> _mirrorBall;
  bool _isInitialize = false;
  TweenHandle _tween;
};

}  // namespace wf
