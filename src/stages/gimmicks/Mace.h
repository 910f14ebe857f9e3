// Mace: a spiked club an enemy holds. While it is held in place or driven (kinematic) it hurts
// whatever it strikes fast enough; caught by the web it becomes a free body under the stage that
// no longer hurts by contact, and its holder flinches. Owns its corrective tweens.
#pragma once
#include "bodies/CatchableObj.h"
#include "platform/tween/TweenHandle.h"
#include "stages/gimmicks/GimmickState.h"

namespace wf {

class Mace : public CatchableObj, public GimmickState {
  WF_COMPONENT(Mace)
 public:
  static constexpr float CATCH_MASS = 3.0f;
  static constexpr float RELEASE_MASS = 20.0f;
  static constexpr int CATCH_CONSTRAINTS = 56;  // freeze position z, rotation x and y

  const char* GimmickKind() const override { return "Mace"; }
  std::string GimmickStateName() const override;
  Transform* GimmickTransform() override { return &transform(); }

  void OnCollisionEnter(const Collision& collision) override;

 protected:
  void OnCatchUnique() override;
  void OnReleaseUnique() override;
  void OnDisableUnique() override;

 private:
  float _moveDuration = 0.3f;
  float _killShockStrengthFactor = 0.14f;
  bool _isChangeMass = true;
  TweenHandle _moveTween, _rotateTween, _constraintCall;
};

}  // namespace wf
