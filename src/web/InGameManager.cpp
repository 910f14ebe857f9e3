// InGameManager: creation, initialisation, the per-frame loop and the mode and state machinery.
#include "web/InGameManager.h"

#include "bodies/Human.h"
#include "feedback/EffectManager.h"
#include "foundation/CloneSpawner.h"
#include "foundation/GameDataManager.h"
#include "foundation/GameMainManager.h"
#include "foundation/SaveDataManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/PointerInput.h"
#include "platform/log/Log.h"
#include "platform/paths/PathCart.h"
#include "platform/physics/LayerTable.h"
#include "platform/physics/SpringJoint.h"
#include "platform/render/Camera.h"
#include "platform/render/RopeRenderer.h"
#include "platform/scene/World.h"
#include "platform/ui/UIEventSystem.h"
#include "services/StatbookManager.h"
#include "web/Hand.h"
#include "web/IInGameUIManager.h"
#include "web/IStageManager.h"
#include "web/Player.h"

namespace wf {

Ref<InGameManager> InGameManager::_instance;

void InGameManager::Describe(ComponentFields<InGameManager>& f) {
  using M = InGameManager;
  // Fields that live in a part are bound by two member pointers, the part and then its field. In
  // the data they all look like the controller's own fields, so moving one between parts leaves
  // its key unchanged.
  f.Field("_player", &M::_player)
      .Field("_stageManager", &M::_stageManager)
      .Field("_hand", &M::_hand)
      .Field("_handParent", &M::_rig, &WebRig::_handParent)
      .Field("_springjoint", &M::_rig, &WebRig::_springjoint)
      .Field("_webLineStartPos", &M::_rig, &WebRig::_webLineStartPos)
      .Field("_missWebLineStartPos", &M::_rig, &WebRig::_missWebLineStartPos)
      .Field("_webLineEndPos", &M::_rig, &WebRig::_webLineEndPos)
      .Field("_webLineWayPosList", &M::_rig, &WebRig::_webLineWayPosList)
      .Field("_webRope", &M::_rig, &WebRig::_webRope)
      .Field("_listCatchRpllWebRope", &M::_rig, &WebRig::_listCatchRpllWebRope)
      .Field("_inGameUiManager", &M::_inGameUiManager)
      .Field("_catchWeb", &M::_rig, &WebRig::_catchWeb)
      .Field("_fastSwipeSpeed", &M::_hold, &WebHold::_fastSwipeSpeed)
      .Field("_fastSwipeAway", &M::_hold, &WebHold::_fastSwipeAway)
      .Field("_fastCatchObjSpd", &M::_hold, &WebHold::_fastCatchObjSpd)
      .Field("_audioSouceWebShot", &M::_sounds, &WebSounds::_audioSouceWebShot)
      .Field("_listAudioClipWebShot", &M::_sounds, &WebSounds::_listAudioClipWebShot)
      .Field("_listAudioClipWebRelease", &M::_sounds, &WebSounds::_listAudioClipWebRelease)
      .Field("_audioSouceWebCatch", &M::_sounds, &WebSounds::_audioSouceWebCatch)
      .Field("_listAudioClipWebCatch", &M::_sounds, &WebSounds::_listAudioClipWebCatch)
      .Field("_audioSouceFastSwipe", &M::_sounds, &WebSounds::_audioSouceFastSwipe)
      .Field("_listAudioClipFastSwipe", &M::_sounds, &WebSounds::_listAudioClipFastSwipe)
      .Field("_wall", &M::_wall)
      .Field("_debugStageLoop", &M::_outcome, &StageOutcome::_debugStageLoop)
      .Field("_debugEnebleInste", &M::_outcome, &StageOutcome::_debugEnebleInste);
}
WF_REGISTER_COMPONENT(InGameManager)

uint32_t InGameManager::CatchLayerMask() {
  return Layers::GetMask({"catchable", "catchableChild", "catchableNoMutualConflicts", "catchableThroughWall",
                          "catchableNotKill", "Human1", "Human2", "Human3", "Human4", "Human5", "Human6", "Human7",
                          "Human8", "Human9", "Human10"});
}

void InGameManager::Awake() {
  InGameManager* other = _instance.Get();
  // A second controller removes its own object and leaves the first one registered.
  if (other && other != this) {
    world().Destroy(&gameObject());
    return;
  }
  _instance = this;
}

PointerInput* InGameManager::Pointer() const { return world().GetSystem<PointerInput>(); }
Camera* InGameManager::MainCamera() const { return Camera::Main(world()); }
float InGameManager::DeltaTime() const { return world().time().deltaTime; }

void InGameManager::Initialize() {
  if (_isInitialize) return;
  // Set before the work starts, so a call made from one of the handlers below returns at once.
  _isInitialize = true;
  _rig.CacheTransforms();
  if (_player) _prayerTransform = &_player->transform();

  // Raised ahead of the stage load and the rope's material setup, so material handlers have run by
  // then.
  _onInitializeMaterialManager.Raise();

  GameDataManager::ResetGamePlayData();
  GameDataManager::SetInGameMainEventManager(this);
  GameDataManager::SetPlayer(_player.Get());

  // The hub's mode survives a scene reload.
  SetGameMode(GameDataManager::GetGameMode());

  // Comes after the mode is set, because the first stage is loaded in here.
  WireStagesAndUI();
  WireRigAndCounters();
}

void InGameManager::WireStagesAndUI() {
  if (IStageManager* stages = Stages()) {
    stages->Iniiialize();
    // The callbacks hold a Ref and test it when called, so a call that arrives after the
    // controller is gone does nothing.
    Ref<InGameManager> self(this);
    stages->SetOnClearCallBack([self] {
      if (self) self->OnClearCallback();
    });
  }

  _hold.SetIsCatch(false);
  if (_hand) _hand->ChangeAction(HandAction::idle);

  _rig.InitRopeMaterial();

  if (IInGameUIManager* ui = Ui()) {
    ui->Initialize();
    Ref<InGameManager> self(this);
    ui->SetOnClickButtonUndo([self] {
      if (self) self->OnClickUndo();
    });
  }

  if (auto* statbook = StatbookManager::instance()) statbook->EventStageStart();
}

void InGameManager::WireRigAndCounters() {
  // Refreshed first, because the fling thresholds are scaled below by the strength read back from
  // the hub.
  GameDataManager::UpdatekillShockStrength();
  if (auto* effects = EffectManager::instance()) effects->Initialize();

  _rig.InitAttachments();
  _hold.ScaleThresholds(GameDataManager::GetKillShockStrength());

  GameDataManager::AddOnStageStart(this, [this] { TryRequestReview(); });

  // Handlers run once and are then dropped. Initialize does not repeat, so a handler added after
  // this point is not called by it.
  _onInitialize.Raise();
  _onInitialize.Clear();

  // Taken after the handlers above, so a player they have moved is recorded at the new place.
  if (_prayerTransform) _outcome.SetPlayerInitPos(_prayerTransform->position());

  // Kills count towards the gauge in the main mode only; the mode is read at each death, not when
  // the handler is added.
  GameDataManager::AddOnHumanDie(this, [this](Human&) {
    if (_gameMode == wf::GameMode::main) GameDataManager::CountUpEnemyKill(HUMAN_KILL_ENDLESS_ADD_GUAGE);
  });

  SaveStageStartData();
}

void InGameManager::AddOnInitialize(Object* owner, std::function<void()> handler) {
  _onInitialize.Add(owner, std::move(handler));
}

void InGameManager::AddOnInitializeMaterialManager(Object* owner, std::function<void()> handler) {
  _onInitializeMaterialManager.Add(owner, std::move(handler));
}

void InGameManager::SetIsShowUI(bool isShowUI) {
  // A count rather than a flag, so popups may overlap: two opened and one closed leave 1, and play
  // still cannot be started by touch. Each true needs exactly one matching false.
  _showUINum += isShowUI ? 1 : -1;
  if (_showUINum < 0) Log::Error("_showUINumが0未満になったよおおお!?:" + std::to_string(_showUINum));
}

void InGameManager::InitHumanLook() {
  GameDataManager::SetLookAtTransform(nullptr);
  GameDataManager::SetIsCatchSomething(false);
  GameDataManager::SetLookAtShift(glm::vec3(0.0f));
}

// Reloads the whole scene, whereas UndoInGame restarts only the stage.
void InGameManager::OnUndoInGame() {
  if (GameMainManager* main = GameMainManager::instance()) main->SceneReload();
}

// ---- per frame

void InGameManager::Update() {
  // SetGameMode writes both fields together, so this branch runs only when _gameMode was changed
  // by another route.
  if (_currentGameMode != _gameMode) {
    _currentGameMode = _gameMode;
    UndoInGame();
  }

  UpdateUITouch();

  PointerInput* pointer = Pointer();
  // Without a pointer system the screen counts as untouched.
  const bool held = pointer && pointer->held();
  switch (_gameState) {
    case wf::GameState::startWait:
      // The main mode does not wait for a touch. The switch has already chosen its case, so the
      // play step below first runs in the next frame.
      if (_gameMode == wf::GameMode::main) SetGameState(wf::GameState::main);
      // A waiting stage starts on a touch that is off the UI while no popup is counted as open.
      if (!_isUITouch && held && _showUINum == 0) {
        SetGameState(wf::GameState::main);
        if (_gameMode == wf::GameMode::endlessBattle) {
          // Starting an endless run counts one more play and spends one life.
          SaveDataManager::SetPlayEndlessCount(SaveDataManager::GetPlayEndlessCount() + 1);
          if (auto* statbook = StatbookManager::instance()) statbook->EventBonusStageStart();
          GameDataManager::AddEndlessLife(-1);
          // Must follow SetGameState, which puts the player into stop on every state change; the
          // other way round the player would stand still.
          if (_player) _player->SetState(PlayerState::move);
        }
      }
      break;
    case wf::GameState::main:
    case wf::GameState::endlessBattleEnemyAttack:
      _hold.StepHoldDepth(DeltaTime());
      // Refreshed in each frame of play but not in the result state, so the score keeps the length
      // of the last frame played.
      _outcome.SetEndlessBattleLastScore(GetPlayerMoveLength());
      if (IInGameUIManager* ui = Ui()) ui->SetTextPlayerMoveLength(_outcome.EndlessBattleLastScore());
      _shot.Update();
      break;
    case wf::GameState::result:
      break;
  }
}

void InGameManager::UpdateUITouch() {
  // Cleared first, so a frame with nothing selected, or without an event system, counts as off the
  // UI.
  _isUITouch = false;
  if (auto* events = world().GetSystem<UIEventSystem>()) {
    GameObject* selected = events->currentSelected().Get();
    _isUITouch = selected && selected->layer() == Layers::NameToLayer("UI");
  }
}

// Adds the position on the current path to the length held by the hub: 12 along the path and 30 in
// the hub give 42. Without a player or a path only the hub's part counts.
float InGameManager::GetPlayerMoveLength() {
  float along = 0;
  if (_player)
    if (PathCart* cart = _player->GetMovePath()) along = cart->position();
  return along + GameDataManager::GetPlayerMoveLength();
}

void InGameManager::FixedUpdate() { GameDataManager::UpdateMutekiTime(); }

// ---- mode and state

void InGameManager::SetGameMode(wf::GameMode mode) {
  // Both mode fields and the hub are set before anything else, so the stage rebuild below reads
  // the new mode and Update does not see a change and rebuild again.
  _gameMode = mode;
  GameDataManager::SetGameMode(mode);
  _currentGameMode = mode;

  // During the controller's own Initialize the stage list is started only after this call, so a
  // rebuild is left out until the list reports that it is ready.
  if (IStageManager* stages = Stages(); stages && stages->IsInitialize()) UndoInGame();

  if (mode == wf::GameMode::endlessBattle) {
    SetGameState(wf::GameState::startWait);
    if (IInGameUIManager* ui = Ui()) ui->SetTextPlayerMoveLength(0);
    _outcome.ResetEndlessRun();
    if (_wall) _wall->SetActive(false);
    _outcome.StopContinueWait();
  } else {
    SetGameState(wf::GameState::startWait);
    if (_wall) _wall->SetActive(true);
    // The first successful catch sets this flag again.
    GameDataManager::SetIsMainGameStart(false);
  }

  GameDataManager::OnChangeGameMode(mode);
  // The old mode's look target may belong to a stage that has just been rebuilt, so target, flag
  // and shift are all cleared.
  InitHumanLook();
}

void InGameManager::SetGameState(wf::GameState state) {
  // The field and the hub both hold the new state before the change is announced, so listeners
  // that ask either one get the same answer.
  _gameState = state;
  GameDataManager::SetGameState(state);
  OnChangeGameState();
}

void InGameManager::OnChangeGameState() {
  // Every state change stops the player, even one that sets the same state again. A caller that
  // wants movement must ask for it afterwards.
  if (_player) _player->SetState(PlayerState::stop);
  // The record is settled before the hub announces the result, so a listener can already read
  // whether it is a new one.
  if (_gameState == wf::GameState::result && _gameMode == wf::GameMode::endlessBattle) _outcome.UpdateRecord();
  GameDataManager::OnChangeGameState(_gameState);
}

}  // namespace wf
