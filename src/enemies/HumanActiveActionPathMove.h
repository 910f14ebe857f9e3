// HumanActiveActionPathMove: the enemy rides a path cart (its hub sits on the cart). Knocked
// off, it waits to get up, then snaps back onto the cart and rides on.
#pragma once
#include "enemies/HumanActiveAction.h"

namespace wf {

class PathCart;

class HumanActiveActionPathMove : public HumanActiveAction {
  WF_COMPONENT(HumanActiveActionPathMove)
 public:
  static constexpr float SNAP_BACK_TIME = 1.0f;

  void IniiializeUnique() override;
  void StartActiveActionUnique() override;
  void UpdateActiveActionUnique() override;
  void PauseUnique() override;
  bool IsActivePathMove() const { return _isActivePathMove; }
  std::vector<std::string> ConfigurationFaults() const override;

 private:
  void Resume();
  void StopParts();
  void SetCartSpeed(float speed);

  float _walkSpd = 0.7f;
  Ref<PathCart> _pathCart;
  bool _isActivePathMove = false;
};

}  // namespace wf
