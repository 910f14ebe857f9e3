// InGameManager: holding the caught body at the finger, the fling watch, the release, the end of a
// touch, the web material of a hand skin and the game's random sounds.
#include "web/InGameManager.h"

#include <random>

#include "bodies/CatchableObj.h"
#include "bodies/Human.h"
#include "foundation/CloneSpawner.h"
#include "foundation/GameDataManager.h"
#include "foundation/SaveDataManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/PointerInput.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SpringJoint.h"
#include "platform/render/Camera.h"
#include "platform/render/RopeRenderer.h"
#include "platform/scene/World.h"
#include "platform/store/SettingsStore.h"
#include "platform/tween/TweenScheduler.h"
#include "services/StatbookManager.h"
#include "web/Hand.h"
#include "web/IInGameUIManager.h"
#include "web/Player.h"

namespace wf {

namespace {
constexpr float LOOK_RESET_DELAY = 1.0f;
constexpr float FAST_SWIPE_VOLUME = 0.8f;
constexpr float RELEASE_VOLUME = 0.2f;
}  // namespace

// Runs while a body is held. The finger is projected to a world point _springPosZ deep in the view
// and the joint's object is moved there, so the spring pulls the body along instead of the body
// being placed directly.
void InGameManager::HoldUpdate() {
  Camera* cam = MainCamera();
  PointerInput* pointer = Pointer();
  if (!cam || !pointer) return;
  const glm::vec3 mouse = pointer->position();

  const glm::vec3 f = cam->ScreenToWorldPoint(mouse.x, mouse.y, _springPosZ);
  if (_springjointTransform) _springjointTransform->SetPosition(f);
  if (_handParent) _handParent->LookAt(f);

  // The rope bends from the hand toward the finger, then on to the caught point.
  const glm::vec3 S = _webLineStartPos ? _webLineStartPos->position() : f;
  const glm::vec3 E = _webLineEndPosTransform ? _webLineEndPosTransform->position() : f;
  const size_t n = _webLineWayPosList.size();
  bool madePoint = false;
  for (size_t i = 0; i < n; ++i) {
    if (!_webLineWayPosList[i]) {
      _webLineWayPosList[i] = &world().CreateObject("webWayPoint")->transform();
      madePoint = true;
    }
    // t stays strictly between 0 and 1, so the hand and the caught point get no way point of their
    // own. The three weights add up to 1: with n = 3 the middle point has t = 0.5 and lies at 0.5
    // S + 0.25 f + 0.25 E.
    const float t = float(i + 1) / float(n + 1);
    _webLineWayPosList[i]->SetPosition((1 - t) * S + t * (1 - t) * f + t * t * E);
  }
  // Existing way points are only moved, so the rope's list is rebuilt just when a missing one was
  // created.
  if (madePoint) RebuildRopePoints();

  // A plain rigid body is never flung.
  if (CatchableObj* c = _currentCatchObj.Get()) {
    const float d = glm::distance(mouse, _beforeMousePos);
    const float prev = _currentTotalFastSwipeAway;
    // One frame slower than _fastSwipeSpeed sets the total back to zero. If that speed were 20 and
    // _fastSwipeAway 100, three steps of 40 would give 40, 80 and 120 and pass on the third. The
    // body must also move at _fastCatchObjSpd or more, so a quick finger ahead of a stuck body
    // flings nothing.
    if (d >= _fastSwipeSpeed) {
      _currentTotalFastSwipeAway = prev + d;
      Rigidbody* body = c->GetRigidbody();
      const float speed = body ? glm::length(body->velocity()) : 0.0f;
      if (_currentTotalFastSwipeAway >= _fastSwipeAway && speed >= _fastCatchObjSpd) {
        c->FastSwipe();
        if (Human* human = c->TryGetParentHuman()) human->FastSwipe();
        // The wind plays once per run, only when the threshold is crossed in this frame.
        if (prev < _fastSwipeAway)
          PlayRandomSound(_audioSouceFastSwipe.Get(), _listAudioClipFastSwipe, FAST_SWIPE_VOLUME);
      }
    } else if (prev > 0) {
      _currentTotalFastSwipeAway = 0;
    }
  }

  _beforeMousePos = mouse;
}

void InGameManager::ReleaseCatchObj() {
  // Callers such as NextStage come here whether or not something is held. The flag is cleared
  // first, so a nested call made from OnRelease ends here.
  if (!_isCatch) return;
  _isCatch = false;
  Ref<Rigidbody> body;
  if (_springjoint) {
    body = _springjoint->connectedBody();
    _springjoint->SetConnectedBody(nullptr);
  }

  if (_hand) _hand->ChangeAction(HandAction::idle);
  HideWebRope();

  if (_webLineStartPos) {
    const glm::vec3 start = _webLineStartPos->position();
    if (_webLineEndPosTransform) _webLineEndPosTransform->SetPosition(start);
    for (auto& w : _webLineWayPosList)
      if (w) w->SetPosition(start);
  }

  // A body that is already gone is not told it was let go.
  Ref<CatchableObj> held = _currentCatchObj;
  _currentCatchObj = nullptr;
  if (body && held) held->OnRelease();

  if (_catchWebTransform) {
    _catchWebTransform->SetParent(&transform(), true);
    _catchWebTransform->gameObject().SetActive(false);
  }
  if (_webLineEndPosTransform) _webLineEndPosTransform->SetParent(&transform(), true);

  TweenHandParentToRest();

  if (auto* tweens = world().GetSystem<TweenScheduler>())
    _tweenFalseLootAt = tweens->DelayedCall(LOOK_RESET_DELAY, this, [this] {
      // The flag is tested when the call fires, so a new catch within the second keeps its look-at
      // data.
      if (!_isCatch) InitHumanLook();
    });

  PlayRandomSound(_audioSouceWebShot.Get(), _listAudioClipWebRelease, RELEASE_VOLUME);
  if (_inGameUiManager) _inGameUiManager->SetIsCatch(false);
}

void InGameManager::TapUp() {
  // Statistics, flag resets and the web count check belong to a touch that is still open. A TapUp
  // with no touch under way reports nothing and cannot end the run.
  if (_isTap) {
    // Location sent to the statistics: 0 for a human, 3 for another target, 2 for the hand, 1 for
    // the rest. A target wins over the hand when both flags are set.
    int location = 1;
    if (_isTapTarget)
      location = _isTaphuman ? 0 : 3;
    else if (_isTapHand)
      location = 2;
    if (auto* statbook = StatbookManager::instance()) {
      PointerInput* pointer = Pointer();
      const double w = pointer ? pointer->screenWidth() : PointerInput::DEFAULT_SCREEN_WIDTH;
      const double h = pointer ? pointer->screenHeight() : PointerInput::DEFAULT_SCREEN_HEIGHT;
      // Positions go out as fractions of the screen: x = 270 on a width of 1080 gives 0.25.
      statbook->EventTapCount(location, _is_thread ? 1 : 0, _tapPos.x / w, _tapPos.y / h);
      statbook->EventTapRelese(_tapTime, GameDataManager::IsDefeat() ? 1 : 0, location,
                               _is_thread ? 1 : 0);
    }
    _isTapHand = false;
    _isTapTarget = false;
    _isTaphuman = false;
    _is_thread = false;
    GameDataManager::SetIsDefeat(false);
    if (_player && _player->WebNum() <= 0 && _gameMode == wf::GameMode::endlessBattle)
      OnWebNumEmplty();
  }

  _isTap = false;
  if (_inGameUiManager) {
    _inGameUiManager->SetIsCatch(false);
    _inGameUiManager->OnMouseUp();
  }
  HideWebRope();

  if (!_isNotCatchShot) {
    TweenHandParentToRest();
    if (_hand) _hand->ChangeAction(HandAction::idle);
  }

  if (auto* tweens = world().GetSystem<TweenScheduler>())
    _tweenFalseLootAt = tweens->DelayedCall(LOOK_RESET_DELAY, this, [this] {
      if (!_isCatch) InitHumanLook();
    });
}

void InGameManager::HideWebRope() {
  // Hiding sets the alpha to zero and leaves the object on. This overwrites the material's colour,
  // which is why _webRopeColor keeps a copy.
  if (_webRopeMaterial) _webRopeMaterial->SetColor(Color(1, 1, 1, 0));
}

void InGameManager::UpdateWebRopeMaterial(const MaterialRef& material) {
  if (!material) return;
  if (_webRope) {
    GameObject& ropeObj = _webRope->gameObject();
    ropeObj.SetActive(false);
    // The old copy is dropped with its last reference.
    MaterialRef copy = Material::Instantiate(*material);
    // The rope gets its own copy because HideWebRope writes to its colour. The material passed in
    // is also set on the other ropes, which must not turn transparent with it.
    _webRope->SetSharedMaterial(copy);
    _webRopeMaterial = copy;
    // Read before HideWebRope below, which would leave only transparent white to store.
    _webRopeColor = copy->color().ToBytes();
    ropeObj.SetActive(true);
  }
  _webRopeMaterial2 = material;
  for (auto& r : _listCatchRpllWebRope)
    if (r) r->SetSharedMaterial(material);
  HideWebRope();
}

void InGameManager::PlayRandomSound(AudioSource* source, const std::vector<AssetRef<AudioClip>>& clips,
                                    float volumeScale) {
  if (SaveDataManager::Store().GetInt("Effect_ON", 1) == 0) return;
  // The empty test also protects the range below: size() - 1 on an empty list would wrap to the
  // largest size_t.
  if (!source || clips.empty()) return;
  std::uniform_int_distribution<size_t> pick(0, clips.size() - 1);
  source->PlayOneShot(clips[pick(world().random())], volumeScale);
}

}  // namespace wf
