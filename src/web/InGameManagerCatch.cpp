// InGameManager: the web shot along the touch ray, the catch, the missed shot and its timer.
#include "web/InGameManager.h"

#include "bodies/CatchableObj.h"
#include "bodies/Human.h"
#include "bodies/HumanChild.h"
#include "feedback/EffectManager.h"
#include "feedback/MissRope.h"
#include "feedback/VibrationManager.h"
#include "foundation/CloneSpawner.h"
#include "foundation/GameDataManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/PointerInput.h"
#include "platform/physics/Collider.h"
#include "platform/physics/LayerTable.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SpringJoint.h"
#include "platform/render/Camera.h"
#include "platform/scene/World.h"
#include "platform/tween/TweenScheduler.h"
#include "web/Hand.h"
#include "web/IInGameUIManager.h"
#include "web/Player.h"

namespace wf {

namespace {
// Gives the touch some width: a body up to 0.25 units beside the exact ray is still caught.
constexpr float CATCH_RADIUS = 0.25f;
constexpr float CAST_DISTANCE = 10000.0f;
constexpr float MISS_SHOT_TIME = 0.45f;
constexpr float MISS_SHOT_LENGTH = 10.0f;
constexpr float HAND_REST_TIME = 0.2f;
constexpr float CATCH_WEB_GROW_TIME = 0.3f;
constexpr float CATCH_WEB_SCALE = 0.055f;
}  // namespace

// All tests that can refuse the catch come before the first write, so a refused shot leaves the
// state as it was. Keep new conditions above that point.
void InGameManager::TryCatch() {
  Camera* cam = MainCamera();
  PointerInput* pointer = Pointer();
  auto* physics = world().GetSystem<PhysicsWorld>();
  if (!cam || !pointer || !physics || !_springjoint) return;

  const glm::vec3 pos = pointer->position();
  const Ray ray = cam->ScreenPointToRay(pos.x, pos.y);
  const glm::vec3 camPos = cam->transform().position();
  RaycastHit hit;
  // Both capsule ends are the same point, so this sweeps a sphere from the camera along the touch
  // ray.
  if (!physics->CapsuleCast(camPos, camPos, CATCH_RADIUS, ray.direction, hit, CAST_DISTANCE,
                            CatchLayerMask()))
    return;
  if (!hit.rigidbody || !hit.transform) return;
  GameObject& hitObj = hit.transform->gameObject();
  if (hitObj.CompareTag("UnCatchable")) return;
  // The tag counts on the struck collider's own object too, so a single part of a catchable body
  // can be excluded.
  if (hit.collider && hit.collider->gameObject().CompareTag("UnCatchable")) return;

  // May be null: a plain rigid body on a catchable layer can still be caught. It skips the tests
  // below and takes the default anchor and web size further down.
  CatchableObj* c = GameDataManager::GetCatchableObj(&hitObj);
  HumanChild* h = nullptr;
  Human* p = nullptr;
  if (c) {
    if (!c->Catchable()) return;
    h = c->TryGetHumanChild();
    p = c->TryGetParentHuman();
    if (p && !p->Catchable()) return;
  }

  GameDataManager::SetIsMainGameStart(true);
  SetEnableWebRope(true);

  if (_player && _player->IsEnemyLook()) _player->SetLookAtTarget(nullptr, false);

  // Still the touch's first frame: the touch is registered after the shot.
  if (!_isTap) _isTapTarget = true;

  if (_inGameUiManager) _inGameUiManager->SetIsCatch(true);
  _isCatch = true;
  _is_thread = true;
  if (_hand) _hand->ChangeAction(HandAction::attack);

  if (_catchWebTransform) {
    _catchWebTransform->gameObject().SetActive(true);
    // Starts at nothing and is grown by the tween near the end, once its parent is known.
    _catchWebTransform->SetLocalScale(glm::vec3(0.0f));
  }

  GameDataManager::SetIsCatchSomething(true);
  GameDataManager::SetLookAtTransform(hit.transform);
  if (c && p) {
    // Whichever part was hit, the view turns to the head if the human has one.
    _isTaphuman = true;
    if (HumanChild* head = p->GetParts(HumanParts::head))
      GameDataManager::SetLookAtTransform(&head->transform());
  }

  // Ends a missed shot still in progress, whose timer would otherwise put the hand back to idle
  // during the hold. False keeps the attack pose set above.
  CanselNotCatchAction(false);

  SpringJoint& spring = *_springjoint;
  Transform* endPoint = _webLineEndPosTransform.Get();
  if (h) {
    // A body part may hand the web another part to hold.
    if (CatchableObj* alternate = c->GetAlternate()) c = alternate;
    // From here on c may be the alternate part, so the spring, the release callback and the
    // current catch all refer to the same object.
    spring.SetConnectedBody(c->GetRigidbody());
    spring.SetConnectedAnchor(glm::vec3(0.0f));
    if (endPoint) {
      endPoint->SetParent(&c->transform(), true);
      endPoint->SetLocalPosition(glm::vec3(0.0f));
    }
    // A body part is held at its origin unless it names a fixed anchor; then the spring and the
    // rope's end both move there.
    if (c->FixConnectedAnchor()) {
      spring.SetConnectedAnchor(c->GetConnectedAnchor());
      if (endPoint) endPoint->SetLocalPosition(c->GetConnectedAnchor());
    }
    if (_catchWebTransform) {
      Transform* webParent = c->GetCatchWebParent();
      _catchWebTransform->SetParent(webParent ? webParent : &c->transform(), true);
    }
  } else {
    if (endPoint) {
      // Order matters: the end point is placed in world space, then parented, and its local
      // position then serves as the anchor. For an unturned, unscaled body at (2, 0, 5) hit at (2,
      // 1, 5), the anchor is (0, 1, 0).
      endPoint->SetPosition(hit.point);
      endPoint->SetParent(hit.transform, true);
    }
    spring.SetConnectedBody(hit.rigidbody);
    spring.SetConnectedAnchor(endPoint ? endPoint->localPosition() : glm::vec3(0.0f));
    if (_catchWebTransform) _catchWebTransform->SetParent(hit.transform, true);
  }

  // Read back from the spring, so either branch above supplies the right shift.
  GameDataManager::SetLookAtShift(spring.connectedAnchor());
  _tweenFalseLootAt.Kill();

  Rigidbody* body = spring.connectedBody();
  const float mass = body ? body->mass() : 0.0f;
  // From mass 10 the spring grows with the body: mass 10 gives 450 and mass 20 gives 900. Anything
  // lighter, or no body at all, gets 90.
  spring.SetSpring(mass >= 10.0f ? 45.0f * mass : 90.0f);

  // The straight distance from the camera to the hit point, not the depth along the view axis.
  _springPosZ = glm::distance(camPos, hit.point);

  if (c) {
    Ref<InGameManager> self(this);
    // Lets the body itself end the hold; the Ref is tested in case the controller has gone by
    // then.
    c->SetOnDoReleaseCallback([self] {
      if (self) self->ReleaseCatchObj();
    });
    c->OnCatch();
    _currentCatchObj = c;
  }

  if (_catchWebTransform) {
    glm::vec3 target(1.0f);
    if (c) {
      // Local values, so they are set only after the web has its new parent.
      _catchWebTransform->SetLocalPosition(c->GetWebPosition());
      _catchWebTransform->SetLocalEulerAngles(c->GetWebRotate());
      // The body's scale is multiplied by the base size: 1 gives 0.055 and 2 gives 0.11. The
      // OutBack ease overshoots this briefly before settling.
      target = c->GetWebScale();
    } else {
      _catchWebTransform->SetLocalPosition(glm::vec3(0.0f));
    }
    if (auto* tweens = world().GetSystem<TweenScheduler>())
      tweens->Scale(_catchWebTransform, target * CATCH_WEB_SCALE, CATCH_WEB_GROW_TIME)
          .SetEase(Ease::OutBack);
  }

  // In a touch's first frame CanselNotCatchAction above has just started turning the hand back to
  // rest; that turn is stopped here.
  _handMoneTween.Kill();

  // The swipe is measured from the catch onwards, so finger travel before it does not count.
  _beforeMousePos = pos;
  _currentTotalFastSwipeAway = 0;

  VibrationManager::VibrateShort(world());
  PlayRandomSound(_audioSouceWebShot.Get(), _listAudioClipWebShot, 1.0f);
  PlayRandomSound(_audioSouceWebCatch.Get(), _listAudioClipWebCatch, 1.0f);

  GameDataManager::SetIsDefeat(false);
}

// Aims at a point 10 units from the camera along the touch ray. It may be called in every frame of
// a touch: the hand can turn each time, but the shot itself passes the test below only once.
void InGameManager::NotCatchWebShot() {
  Camera* cam = MainCamera();
  PointerInput* pointer = Pointer();
  if (!cam || !pointer) return;
  const glm::vec3 pos = pointer->position();
  const Ray ray = cam->ScreenPointToRay(pos.x, pos.y);
  const glm::vec3 e = cam->transform().position() + ray.direction * MISS_SHOT_LENGTH;

  // A hand still turning back to rest would work against the LookAt below.
  _handMoneTween.Kill();
  if (_isNotCatchHandLookAt && _handParent) _handParent->LookAt(e);

  // One missed shot per touch, in its first frame; later frames only turn the hand.
  if (_isNotCatchShot || _isTap) return;

  if (_hand) _hand->ChangeAction(HandAction::attack);
  // Only one end timer may be pending, or an older one would cut this shot short.
  _notCatchTween.Kill();
  if (auto* tweens = world().GetSystem<TweenScheduler>())
    _notCatchTween = tweens->DelayedCall(MISS_SHOT_TIME, this, [this] { OnNotCatchShotEnd(); });

  EffectManager* effects = EffectManager::instance();
  if (effects && _missWebLineStartPos)
    _lastMissRope = effects->PlayMissRope(*_missWebLineStartPos, e, MISS_SHOT_TIME, _webRopeMaterial2);

  _isNotCatchShot = true;
  // Holds the hand's direction while the missed shot flies; the end of the timer or a cancel
  // allows turning again.
  _isNotCatchHandLookAt = false;
  PlayRandomSound(_audioSouceWebShot.Get(), _listAudioClipWebShot, 1.0f);
}

// The timer ran out: the hand may follow the touch again, and it returns to rest only if the
// finger is already up.
void InGameManager::OnNotCatchShotEnd() {
  if (_hand) _hand->ChangeAction(HandAction::idle);
  _isNotCatchShot = false;
  _isNotCatchHandLookAt = true;
  _lastMissRope = nullptr;  // the rope flies on by itself
  if (!_isTap) TweenHandParentToRest();
}

void InGameManager::CanselNotCatchAction(bool isIdle) {
  _notCatchTween.Kill();
  _notCatchTween = TweenHandle();
  // A cancelled shot takes its rope with it, unlike one whose time runs out. With no shot in
  // progress there is no rope and nothing is destroyed.
  if (MissRope* rope = _lastMissRope.Get()) world().Destroy(&rope->gameObject());
  _isNotCatchShot = false;
  _isNotCatchHandLookAt = true;
  _lastMissRope = nullptr;
  if (isIdle && _hand) _hand->ChangeAction(HandAction::idle);
  if (!_isTap) TweenHandParentToRest();
}

void InGameManager::TweenHandParentToRest() {
  auto* tweens = world().GetSystem<TweenScheduler>();
  if (!tweens || !_handParent) return;
  // Rest is zero rotation relative to the parent. The handle is kept so that the next shot or
  // catch can stop the turn.
  _handMoneTween = tweens->LocalRotate(_handParent, glm::vec3(0.0f), HAND_REST_TIME).SetEase(Ease::InOutQuad);
}

void InGameManager::TryTouchHand() {
  Camera* cam = MainCamera();
  PointerInput* pointer = Pointer();
  auto* physics = world().GetSystem<PhysicsWorld>();
  if (!cam || !pointer || !physics) return;
  const glm::vec3 pos = pointer->position();
  const Ray ray = cam->ScreenPointToRay(pos.x, pos.y);
  RaycastHit hit;
  // Only sets the flag; a ray that misses the hand does not clear it.
  if (physics->Raycast(ray.origin, ray.direction, hit, CAST_DISTANCE, Layers::GetMask({"Hand"})))
    _isTapHand = true;
}

void InGameManager::SetEnableWebRope(bool isEnable) {
  // The rope is hidden by a fully transparent colour, not by switching it off. The stored colour
  // bytes are not touched, so showing it again restores the skin's colour.
  if (!_webRopeMaterial) return;
  if (isEnable) {
    _webRopeMaterial->SetColor(Color::FromBytes(_webRopeColor[0], _webRopeColor[1], _webRopeColor[2],
                                                _webRopeColor[3]));
  } else {
    _webRopeMaterial->SetColor(Color(1, 1, 1, 0));
  }
}

}  // namespace wf
