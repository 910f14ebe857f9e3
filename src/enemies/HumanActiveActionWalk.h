// HumanActiveActionWalk: the enemy walks straight at the player rig, turning to face it.
#pragma once
#include "enemies/HumanActiveAction.h"

namespace wf {

class HumanActiveActionWalk : public HumanActiveAction {
  WF_COMPONENT(HumanActiveActionWalk)
 public:
  void IniiializeUnique() override;
  void StartActiveActionUnique() override {}
  void UpdateActiveActionUnique() override;

 private:
  float _walkSpd = 0.7f;
  Ref<Transform> _lookTarget;
};

}  // namespace wf
