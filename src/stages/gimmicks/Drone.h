// Drone: a hovering catchable that sweeps back and forth along x until it is first caught; then
// it keeps the constraints of that catch and hurts what it strikes fast enough. Owns its hover
// tweens.
#pragma once
#include <vector>

#include "bodies/CatchableObj.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenHandle.h"
#include "stages/gimmicks/GimmickState.h"

namespace wf {

class Drone : public CatchableObj, public GimmickState {
  WF_COMPONENT(Drone)
 public:
  static constexpr int DEFAULT_CONSTRAINTS = 56;  // freeze position z, rotation x and y

  const char* GimmickKind() const override { return "Drone"; }
  std::string GimmickStateName() const override;
  Transform* GimmickTransform() override { return &transform(); }
  glm::vec3 TrackedVelocity() const { return _velocity; }

  void OnCollisionEnter(const Collision& collision) override;

 protected:
  void StartUnique() override;
  void UpdateUnique() override;
  void OnCatchUnique() override;
  void OnDisableUnique() override;

 private:
  void KillTweens();

  Ref<Rigidbody> _rafConstraints;
  float _movePosX = 0;
  float _duration = 1;
  Ease _ease = Ease::InOutSine;
  std::vector<TweenHandle> _tweenList;
  glm::vec3 _velocity{0.0f};
  bool _isFirstCatch = false;
};

// The contact velocity both drones and scaffolds track: capped to 10 along the motion once fast.
glm::vec3 TrackGimmickVelocity(const glm::vec3& bodyVelocity);

}  // namespace wf
