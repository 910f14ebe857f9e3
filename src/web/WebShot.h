// WebShot: the touch loop of play: each frame it shoots the web along the touch ray and catches
// the first catchable it meets (or, with aiming on, flies a missed shot), keeps the hold going,
// registers a new touch and ends it with the tap analytics. Owns the state of the current touch,
// the missed shot and the hand's turn back to rest. Part of InGameManager.
#pragma once
#include <glm/glm.hpp>

#include "platform/scene/Ref.h"
#include "platform/tween/TweenHandle.h"

namespace wf {

class CatchableObj;
class Human;
class HumanChild;
class InGameManager;
class MissRope;
struct RaycastHit;

class WebShot {
 public:
  explicit WebShot(InGameManager& manager) : _manager(manager) {}

  // The touch loop of one frame in play.
  void Update();
  void CanselNotCatchAction(bool isIdle);
  // The end of a touch: tap analytics, the endless run's last web, the hand back to rest.
  void TapUp();
  void TweenHandParentToRest();
  // A finger still down counts as a new touch of the new stage.
  void ResetStageFirstTap() { _isStageFirstTap = false; }

  bool IsTap() const { return _isTap; }
  bool IsTapTarget() const { return _isTapTarget; }
  bool IsTaphuman() const { return _isTaphuman; }
  bool IsTapHand() const { return _isTapHand; }
  bool IsNotCatchShot() const { return _isNotCatchShot; }
  double TapTime() const { return _tapTime; }

 private:
  // What a shot hit, and from where it was aimed.
  struct Target {
    CatchableObj* catchable = nullptr;
    HumanChild* part = nullptr;
    Human* human = nullptr;
    glm::vec3 camPos{0.0f};
    glm::vec3 pointer{0.0f};
  };

  void TryCatch();
  // The capsule cast along the touch ray; false when nothing catchable is hit.
  bool FindTarget(RaycastHit& hit, Target& target);
  // The catch begins: web, hand, UI and what the enemies look at.
  void BeginCatch(const RaycastHit& hit, const Target& target);
  // The catch is made: the body is held, the catch web grows, the feedback plays.
  void FinishCatch(CatchableObj* c, const glm::vec3& pointer);
  void NotCatchWebShot();
  void OnNotCatchShotEnd();
  void TryTouchHand();
  // A new touch (or a finger still down in a new stage's first frame).
  void BeginTouch(const glm::vec3& pos);
  void SendTapEvents();

  InGameManager& _manager;
  bool _isTap = false;
  double _tapTime = 0;  // a sum of frame times: a float sum drifts below the halves of a tenth
  glm::vec2 _tapPos{0.0f};
  bool _isTapHand = false;
  bool _isTapTarget = false;
  bool _isTaphuman = false;
  bool _isStageFirstTap = false;
  bool _is_thread = false;
  bool _isNotCatchShot = false;
  bool _isNotCatchHandLookAt = true;
  Ref<MissRope> _lastMissRope;
  TweenHandle _handMoneTween;
  TweenHandle _notCatchTween;
};

}  // namespace wf
