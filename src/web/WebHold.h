// WebHold: holding the caught body at the finger, watching for a fling, and letting go. Owns
// what is held, the hold depth, the fling thresholds (scaled by the hub's kill strength) and the
// delayed reset of what enemies look at after a release. Part of InGameManager.
#pragma once
#include <glm/glm.hpp>

#include "platform/scene/Ref.h"
#include "platform/tween/TweenHandle.h"

namespace wf {

class CatchableObj;
class InGameManager;

class WebHold {
 public:
  explicit WebHold(InGameManager& manager) : _manager(manager) {}

  // Scales the fling thresholds by the kill strength (30 leaves them as configured).
  void ScaleThresholds(float killShockStrength);
  // The hold depth creeps toward the far end of its range (nearer in the main mode).
  void StepHoldDepth(float deltaTime);
  // One frame of holding: the spring follows the finger at the hold depth; fast swipes fling.
  void HoldUpdate();
  // Lets go of the held body; does nothing when nothing is held.
  void ReleaseCatchObj();
  // A second after a release or a touch's end, enemies stop looking at what was held.
  void ResetLookLater();

  // ---- the catch
  void SetIsCatch(bool isCatch) { _isCatch = isCatch; }
  void KillLookReset() { _tweenFalseLootAt.Kill(); }
  void SetSpringPosZ(float z) { _springPosZ = z; }
  // The caught catchable: its release request is installed and it is told of the catch.
  void Grab(CatchableObj& c);
  // The swipe watch starts at the finger's position.
  void StartSwipeWatch(const glm::vec3& pointer);

  bool IsCatch() const { return _isCatch; }
  float SpringPosZ() const { return _springPosZ; }
  float FastSwipeSpeed() const { return _fastSwipeSpeed; }
  float FastSwipeAway() const { return _fastSwipeAway; }
  float FastCatchObjSpd() const { return _fastCatchObjSpd; }
  float CurrentTotalFastSwipeAway() const { return _currentTotalFastSwipeAway; }
  CatchableObj* CurrentCatchObj() const;

 private:
  friend class InGameManager;  // registers the configuration

  // Adds a frame's pointer travel to the run of fast frames and flings the body past the limits.
  void WatchFling(CatchableObj& c, const glm::vec3& mouse);

  InGameManager& _manager;
  // Configuration.
  float _fastSwipeSpeed = 20;
  float _fastSwipeAway = 500;
  float _fastCatchObjSpd = 10;
  // Run-time state.
  bool _isCatch = false;
  float _springPosZ = 0;
  Ref<CatchableObj> _currentCatchObj;
  glm::vec3 _beforeMousePos{0.0f};
  float _currentTotalFastSwipeAway = 0;
  TweenHandle _tweenFalseLootAt;
};

}  // namespace wf
