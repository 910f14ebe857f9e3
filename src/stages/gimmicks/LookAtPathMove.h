// LookAtPathMove: a path cart that waits until the player passes its point, then runs at the
// player's speed (or at its own set speed).
#pragma once
#include "stages/gimmicks/PlayerPassThroughTriggerEvent.h"

namespace wf {

class PathCart;

class LookAtPathMove : public PlayerPassThroughTriggerEvent {
  WF_COMPONENT(LookAtPathMove)

 protected:
  void InitializeUnique() override;
  void OnTriggerUnique() override;
  void UpdateUnique() override;

 private:
  Ref<PathCart> _pathCart;
  bool _isPlayerSpd = true;
  float _defaultSpd = 0;
};

}  // namespace wf
