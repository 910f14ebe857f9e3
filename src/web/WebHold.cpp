/*
 * Keeps a caught body at the finger and lets it go. HoldUpdate moves the web rig, then WatchFling
 * adds up pointer travel since the stored position, so StartSwipeWatch has to set that position at
 * the catch. A release takes the spring, hand and rope back first, then tells the held body, then
 * returns the web objects to the controller.
 */
#include "web/WebHold.h"

#include <algorithm>

#include "bodies/CatchableObj.h"
#include "bodies/Human.h"
#include "platform/input/PointerInput.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/scene/World.h"
#include "platform/tween/TweenScheduler.h"
#include "web/Hand.h"
#include "web/IInGameUIManager.h"
#include "web/InGameManager.h"

namespace wf {

namespace {
constexpr float LOOK_RESET_DELAY = 1.0f;
}  // namespace

CatchableObj* WebHold::CurrentCatchObj() const { return _currentCatchObj.Get(); }

// Works in place, so a second call scales values that are already scaled. From the defaults 20,
// 500 and 10, k = 60 gives 40, 1000 and (10 - 5) * 2 + 5 = 15: only the body speed above 5 is
// scaled.
void WebHold::ScaleThresholds(float k) {
  _fastSwipeSpeed *= k / 30.0f;
  _fastSwipeAway *= k / 30.0f;
  _fastCatchObjSpd = (_fastCatchObjSpd - 5.0f) * k / 30.0f + 5.0f;
}

void WebHold::StepHoldDepth(float deltaTime) {
  const bool endless = _manager.GetGameMode() == wf::GameMode::endlessBattle;
  const float minZ = endless ? 5.0f : 3.0f;
  const float maxZ = endless ? 6.5f : 4.0f;
  if (_springPosZ < minZ) _springPosZ = minZ;
  // A depth beyond the far end is left alone: a body caught at 8 stays at 8.
  if (_springPosZ >= maxZ) return;
  _springPosZ = std::min(_springPosZ + deltaTime, maxZ);
}

void WebHold::HoldUpdate() {
  Camera* cam = _manager.MainCamera();
  PointerInput* pointer = _manager.Pointer();
  if (!cam || !pointer) return;
  const glm::vec3 mouse = pointer->position();

  _manager._rig.FollowFinger(cam->ScreenToWorldPoint(mouse.x, mouse.y, _springPosZ));

  // A plain rigid body is never flung.
  if (CatchableObj* c = _currentCatchObj.Get()) WatchFling(*c, mouse);

  _beforeMousePos = mouse;
}

// Frames of 200, 200 and 150 total 550, so with limits 20 and 500 the third one flings if the body
// moves at 10 or more. One slower frame starts the sum again.
void WebHold::WatchFling(CatchableObj& c, const glm::vec3& mouse) {
  const float d = glm::distance(mouse, _beforeMousePos);
  const float prev = _currentTotalFastSwipeAway;
  if (d >= _fastSwipeSpeed) {
    _currentTotalFastSwipeAway = prev + d;
    Rigidbody* body = c.GetRigidbody();
    const float speed = body ? glm::length(body->velocity()) : 0.0f;
    if (_currentTotalFastSwipeAway >= _fastSwipeAway && speed >= _fastCatchObjSpd) {
      c.FastSwipe();
      if (Human* human = c.TryGetParentHuman()) human->FastSwipe();
      // The wind plays once per run, only when the threshold is crossed in this frame.
      if (prev < _fastSwipeAway) _manager._sounds.PlayFastSwipe();
    }
  } else if (prev > 0) {
    _currentTotalFastSwipeAway = 0;
  }
}

void WebHold::Grab(CatchableObj& c) {
  Ref<InGameManager> self(&_manager);
  c.SetOnDoReleaseCallback([self] {
    if (self) self->ReleaseCatchObj();
  });
  c.OnCatch();
  _currentCatchObj = &c;
}

void WebHold::StartSwipeWatch(const glm::vec3& pointer) {
  _beforeMousePos = pointer;
  _currentTotalFastSwipeAway = 0;
}

void WebHold::ReleaseCatchObj() {
  if (!_isCatch) return;
  // Cleared first, so a release request made during the steps below returns at once.
  _isCatch = false;
  WebRig& rig = _manager._rig;
  Ref<Rigidbody> body = rig.DisconnectSpring();

  if (Hand* hand = _manager._hand.Get()) hand->ChangeAction(HandAction::idle);
  rig.HideWebRope();
  rig.ReturnRopeToHand();

  // A body that is already gone is not told it was let go.
  Ref<CatchableObj> held = _currentCatchObj;
  _currentCatchObj = nullptr;
  if (body && held) held->OnRelease();

  rig.ParkCatchWeb();
  rig.ParkEndPoint();

  _manager._shot.TweenHandParentToRest();
  ResetLookLater();

  _manager._sounds.PlayRelease();
  if (IInGameUIManager* ui = _manager.Ui()) ui->SetIsCatch(false);
}

void WebHold::ResetLookLater() {
  if (auto* tweens = _manager.world().GetSystem<TweenScheduler>())
    _tweenFalseLootAt = tweens->DelayedCall(LOOK_RESET_DELAY, &_manager, [this] {
      // A catch made during the delay keeps its look target.
      if (!_isCatch) _manager.InitHumanLook();
    });
}

}  // namespace wf
