/*
 * Turns the pointer's state into catches, missed shots and the end of a touch. Update first tries
 * a catch or a missed shot, then moves a held body, releases it if the hold cannot go on,
 * registers a new touch, and last closes the touch. Registration has to follow the shot: a false
 * _isTap is how the catch and the missed shot know the touch's first frame. A catch runs from
 * FindTarget through BeginCatch and the rig's AttachSpring to FinishCatch.
 */
#include "web/WebShot.h"

#include "bodies/CatchableObj.h"
#include "bodies/Human.h"
#include "bodies/HumanChild.h"
#include "feedback/EffectManager.h"
#include "feedback/MissRope.h"
#include "feedback/VibrationManager.h"
#include "foundation/GameDataManager.h"
#include "foundation/SaveDataManager.h"
#include "platform/input/PointerInput.h"
#include "platform/physics/Collider.h"
#include "platform/physics/LayerTable.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SpringJoint.h"
#include "platform/render/Camera.h"
#include "platform/scene/World.h"
#include "platform/store/SettingsStore.h"
#include "platform/tween/TweenScheduler.h"
#include "services/StatbookManager.h"
#include "web/Hand.h"
#include "web/IInGameUIManager.h"
#include "web/InGameManager.h"
#include "web/Player.h"

namespace wf {

namespace {
constexpr float CATCH_RADIUS = 0.25f;
constexpr float CAST_DISTANCE = 10000.0f;
constexpr float MISS_SHOT_TIME = 0.45f;
constexpr float MISS_SHOT_LENGTH = 10.0f;
constexpr float HAND_REST_TIME = 0.2f;
}  // namespace

void WebShot::Update() {
  PointerInput* pointer = _manager.Pointer();
  if (!pointer) return;
  const bool held = pointer->held();
  const bool pressed = pointer->pressedThisFrame();
  const bool released = pointer->releasedThisFrame();
  const glm::vec3 pos = pointer->position();
  WebHold& hold = _manager._hold;
  // Popups may open or close on the way: read afresh each time.
  auto touchFree = [this] { return _manager._showUINum == 0 && !_manager._isUITouch; };

  if (held && touchFree()) {
    if (!hold.IsCatch()) {
      TryCatch();
      if (!hold.IsCatch() && SaveDataManager::Store().GetInt("Aim_ON", 0) == 1) NotCatchWebShot();
    }
    // Counts from the frame after the touch was registered and stands still while a popup or a UI
    // touch blocks the game.
    if (_isTap) _tapTime += _manager.DeltaTime();
    if (IInGameUIManager* ui = _manager.Ui()) ui->SetReticlePos(glm::vec2(pos.x, pos.y));
  }

  SpringJoint* spring = _manager._rig.Springjoint();
  const bool connected = spring && spring->connectedBody();
  if (hold.IsCatch() && held && connected) hold.HoldUpdate();

  // Ends the hold when the finger lifts, the spring has lost its body, or a popup opens. Without a
  // catch the call returns at once.
  if (!held || (hold.IsCatch() && (!connected || _manager._showUINum >= 1))) hold.ReleaseCatchObj();

  // While _isStageFirstTap is false, a finger that is already down also begins a touch, with no
  // new press.
  if (touchFree() && (pressed || (!_isStageFirstTap && held))) BeginTouch(pos);

  if (released) TapUp();
}

void WebShot::BeginTouch(const glm::vec3& pos) {
  _isTap = true;
  _tapTime = 0;
  TryTouchHand();
  _isStageFirstTap = true;
  _tapPos = glm::vec2(pos.x, pos.y);
  GameDataManager::SetIsDefeat(false);
  if (IInGameUIManager* ui = _manager.Ui()) ui->OnClick(_tapPos);
}

void WebShot::TryCatch() {
  RaycastHit hit;
  Target target;
  if (!FindTarget(hit, target)) return;
  BeginCatch(hit, target);

  WebHold& hold = _manager._hold;
  WebRig& rig = _manager._rig;
  CatchableObj* c = target.catchable;
  // AttachSpring may replace c, so FinishCatch below is given c and not target.catchable.
  GameDataManager::SetLookAtShift(rig.AttachSpring(c, target.part, hit));
  hold.KillLookReset();
  rig.SetSpringForMass();
  hold.SetSpringPosZ(glm::distance(target.camPos, hit.point));

  FinishCatch(c, target.pointer);
}

// Writes only to hit and target, so a false result needs no undoing. A hit without a registered
// CatchableObj still succeeds if it has a rigid body and no UnCatchable tag; target.catchable is
// then null and the body is held as a plain one.
bool WebShot::FindTarget(RaycastHit& hit, Target& target) {
  Camera* cam = _manager.MainCamera();
  PointerInput* pointer = _manager.Pointer();
  auto* physics = _manager.world().GetSystem<PhysicsWorld>();
  if (!cam || !pointer || !physics || !_manager._rig.Springjoint()) return false;

  const glm::vec3 pos = pointer->position();
  const Ray ray = cam->ScreenPointToRay(pos.x, pos.y);
  const glm::vec3 camPos = cam->transform().position();
  // Both capsule ends are the same point, so this sweeps a sphere of radius 0.25 along the
  // finger's direction: a near miss still catches.
  if (!physics->CapsuleCast(camPos, camPos, CATCH_RADIUS, ray.direction, hit, CAST_DISTANCE,
                            InGameManager::CatchLayerMask()))
    return false;
  if (!hit.rigidbody || !hit.transform) return false;
  GameObject& hitObj = hit.transform->gameObject();
  if (hitObj.CompareTag("UnCatchable")) return false;
  if (hit.collider && hit.collider->gameObject().CompareTag("UnCatchable")) return false;

  CatchableObj* c = GameDataManager::GetCatchableObj(&hitObj);
  if (c) {
    if (!c->Catchable()) return false;
    target.part = c->TryGetHumanChild();
    target.human = c->TryGetParentHuman();
    if (target.human && !target.human->Catchable()) return false;
  }
  target.catchable = c;
  target.camPos = camPos;
  target.pointer = pos;
  return true;
}

void WebShot::BeginCatch(const RaycastHit& hit, const Target& target) {
  GameDataManager::SetIsMainGameStart(true);
  _manager._rig.SetEnableWebRope(true);

  Player* player = _manager._player.Get();
  if (player && player->IsEnemyLook()) player->SetLookAtTarget(nullptr, false);

  // Still the touch's first frame: the touch is registered after the shot.
  if (!_isTap) _isTapTarget = true;

  if (IInGameUIManager* ui = _manager.Ui()) ui->SetIsCatch(true);
  _manager._hold.SetIsCatch(true);
  _is_thread = true;
  if (Hand* hand = _manager._hand.Get()) hand->ChangeAction(HandAction::attack);

  _manager._rig.ShowCatchWeb();

  GameDataManager::SetIsCatchSomething(true);
  GameDataManager::SetLookAtTransform(hit.transform);
  if (target.catchable && target.human) {
    _isTaphuman = true;
    if (HumanChild* head = target.human->GetParts(HumanParts::head))
      GameDataManager::SetLookAtTransform(&head->transform());
  }

  // No idle here: the hand has just been set to attack.
  CanselNotCatchAction(false);
}

void WebShot::FinishCatch(CatchableObj* c, const glm::vec3& pointer) {
  if (c) _manager._hold.Grab(*c);
  _manager._rig.GrowCatchWeb(c);

  // BeginCatch may have started the return to rest in this same frame, on a touch not yet
  // registered; left running, it would turn the hand against FollowFinger.
  _handMoneTween.Kill();
  _manager._hold.StartSwipeWatch(pointer);

  VibrationManager::VibrateShort(_manager.world());
  _manager._sounds.PlayShot();
  _manager._sounds.PlayCatch();

  GameDataManager::SetIsDefeat(false);
}

void WebShot::NotCatchWebShot() {
  Camera* cam = _manager.MainCamera();
  PointerInput* pointer = _manager.Pointer();
  if (!cam || !pointer) return;
  const glm::vec3 pos = pointer->position();
  const Ray ray = cam->ScreenPointToRay(pos.x, pos.y);
  const glm::vec3 e = cam->transform().position() + ray.direction * MISS_SHOT_LENGTH;
  WebRig& rig = _manager._rig;

  _handMoneTween.Kill();
  Transform* handParent = rig.HandParent();
  // The hand follows the finger except while a missed shot is in flight: the flag falls after this
  // line has aimed at the shot's end, and rises 0.45 seconds later or when a catch cuts the shot
  // short.
  if (_isNotCatchHandLookAt && handParent) handParent->LookAt(e);

  // One missed shot per touch, in its first frame; later frames only turn the hand.
  if (_isNotCatchShot || _isTap) return;

  if (Hand* hand = _manager._hand.Get()) hand->ChangeAction(HandAction::attack);
  _notCatchTween.Kill();
  if (auto* tweens = _manager.world().GetSystem<TweenScheduler>())
    _notCatchTween = tweens->DelayedCall(MISS_SHOT_TIME, &_manager, [this] { OnNotCatchShotEnd(); });

  EffectManager* effects = EffectManager::instance();
  Transform* start = rig.MissWebLineStartPos();
  if (effects && start) _lastMissRope = effects->PlayMissRope(*start, e, MISS_SHOT_TIME, rig.WebRopeMaterial2());

  _isNotCatchShot = true;
  _isNotCatchHandLookAt = false;
  _manager._sounds.PlayShot();
}

void WebShot::OnNotCatchShotEnd() {
  if (Hand* hand = _manager._hand.Get()) hand->ChangeAction(HandAction::idle);
  _isNotCatchShot = false;
  _isNotCatchHandLookAt = true;
  _lastMissRope = nullptr;  // the rope flies on by itself
  // If the finger went up during the shot, TapUp left the hand alone, so the return to rest starts
  // here.
  if (!_isTap) TweenHandParentToRest();
}

// Cuts a missed shot short, unlike its normal end: the pending end call is stopped and the rope
// destroyed, so neither outlives the cancel.
void WebShot::CanselNotCatchAction(bool isIdle) {
  _notCatchTween.Kill();
  _notCatchTween = TweenHandle();
  if (MissRope* rope = _lastMissRope.Get()) _manager.world().Destroy(&rope->gameObject());
  _isNotCatchShot = false;
  _isNotCatchHandLookAt = true;
  _lastMissRope = nullptr;
  if (isIdle)
    if (Hand* hand = _manager._hand.Get()) hand->ChangeAction(HandAction::idle);
  if (!_isTap) TweenHandParentToRest();
}

void WebShot::TweenHandParentToRest() {
  auto* tweens = _manager.world().GetSystem<TweenScheduler>();
  Transform* handParent = _manager._rig.HandParent();
  if (!tweens || !handParent) return;
  _handMoneTween = tweens->LocalRotate(handParent, glm::vec3(0.0f), HAND_REST_TIME).SetEase(Ease::InOutQuad);
}

void WebShot::TryTouchHand() {
  Camera* cam = _manager.MainCamera();
  PointerInput* pointer = _manager.Pointer();
  auto* physics = _manager.world().GetSystem<PhysicsWorld>();
  if (!cam || !pointer || !physics) return;
  const glm::vec3 pos = pointer->position();
  const Ray ray = cam->ScreenPointToRay(pos.x, pos.y);
  RaycastHit hit;
  if (physics->Raycast(ray.origin, ray.direction, hit, CAST_DISTANCE, Layers::GetMask({"Hand"})))
    _isTapHand = true;
}

void WebShot::TapUp() {
  if (_isTap) {
    // Sent before the resets, because the events read the flags and IsDefeat that the lines below
    // clear.
    SendTapEvents();
    _isTapHand = false;
    _isTapTarget = false;
    _isTaphuman = false;
    _is_thread = false;
    GameDataManager::SetIsDefeat(false);
    Player* player = _manager._player.Get();
    // In the endless mode, running out of webs is reported when the touch ends, so the last catch
    // can be played out.
    if (player && player->WebNum() <= 0 && _manager.GetGameMode() == wf::GameMode::endlessBattle)
      _manager.OnWebNumEmplty();
  }

  _isTap = false;
  if (IInGameUIManager* ui = _manager.Ui()) {
    ui->SetIsCatch(false);
    ui->OnMouseUp();
  }
  _manager._rig.HideWebRope();

  // A missed shot still in flight keeps its pose; OnNotCatchShotEnd later finds _isTap false and
  // brings the hand to rest.
  if (!_isNotCatchShot) {
    TweenHandParentToRest();
    if (Hand* hand = _manager._hand.Get()) hand->ChangeAction(HandAction::idle);
  }

  _manager._hold.ResetLookLater();
}

// Location is 0 for a human caught in the touch's first frame, 3 for another body caught then, 2
// for the hand and 1 for elsewhere. A touch that starts in empty space and sweeps onto a human
// reports 1, with _is_thread sent as 1.
void WebShot::SendTapEvents() {
  int location = 1;
  if (_isTapTarget)
    location = _isTaphuman ? 0 : 3;
  else if (_isTapHand)
    location = 2;
  StatbookManager* statbook = StatbookManager::instance();
  if (!statbook) return;
  PointerInput* pointer = _manager.Pointer();
  const double w = pointer ? pointer->screenWidth() : PointerInput::DEFAULT_SCREEN_WIDTH;
  const double h = pointer ? pointer->screenHeight() : PointerInput::DEFAULT_SCREEN_HEIGHT;
  // Positions go out as fractions of the screen: x 480 on a width of 960 is 0.5.
  statbook->EventTapCount(location, _is_thread ? 1 : 0, _tapPos.x / w, _tapPos.y / h);
  statbook->EventTapRelese(_tapTime, GameDataManager::IsDefeat() ? 1 : 0, location, _is_thread ? 1 : 0);
}

}  // namespace wf
