// InGameManager: creation, initialisation, the per-frame loop and the mode and state machinery.
#include "web/InGameManager.h"

#include <algorithm>
#include <string>

#include "bodies/CatchableObj.h"
#include "bodies/Human.h"
#include "feedback/EffectManager.h"
#include "foundation/CloneSpawner.h"
#include "foundation/GameDataManager.h"
#include "foundation/SaveDataManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/PointerInput.h"
#include "platform/log/Log.h"
#include "platform/paths/PathCart.h"
#include "platform/physics/LayerTable.h"
#include "platform/physics/Rope.h"
#include "platform/physics/SpringJoint.h"
#include "platform/render/Camera.h"
#include "platform/render/RopeRenderer.h"
#include "platform/scene/World.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/UIEventSystem.h"
#include "services/StatbookManager.h"
#include "web/Hand.h"
#include "web/IInGameUIManager.h"
#include "web/IStageManager.h"
#include "web/Player.h"

namespace wf {

Ref<InGameManager> InGameManager::_instance;

void InGameManager::Describe(ComponentFields<InGameManager>& f) {
  f.Field("_player", &InGameManager::_player)
      .Field("_stageManager", &InGameManager::_stageManager)
      .Field("_hand", &InGameManager::_hand)
      .Field("_handParent", &InGameManager::_handParent)
      .Field("_springjoint", &InGameManager::_springjoint)
      .Field("_webLineStartPos", &InGameManager::_webLineStartPos)
      .Field("_missWebLineStartPos", &InGameManager::_missWebLineStartPos)
      .Field("_webLineEndPos", &InGameManager::_webLineEndPos)
      .Field("_webLineWayPosList", &InGameManager::_webLineWayPosList)
      .Field("_webRope", &InGameManager::_webRope)
      .Field("_listCatchRpllWebRope", &InGameManager::_listCatchRpllWebRope)
      .Field("_inGameUiManager", &InGameManager::_inGameUiManager)
      .Field("_catchWeb", &InGameManager::_catchWeb)
      .Field("_fastSwipeSpeed", &InGameManager::_fastSwipeSpeed)
      .Field("_fastSwipeAway", &InGameManager::_fastSwipeAway)
      .Field("_fastCatchObjSpd", &InGameManager::_fastCatchObjSpd)
      .Field("_audioSouceWebShot", &InGameManager::_audioSouceWebShot)
      .Field("_listAudioClipWebShot", &InGameManager::_listAudioClipWebShot)
      .Field("_listAudioClipWebRelease", &InGameManager::_listAudioClipWebRelease)
      .Field("_audioSouceWebCatch", &InGameManager::_audioSouceWebCatch)
      .Field("_listAudioClipWebCatch", &InGameManager::_listAudioClipWebCatch)
      .Field("_audioSouceFastSwipe", &InGameManager::_audioSouceFastSwipe)
      .Field("_listAudioClipFastSwipe", &InGameManager::_listAudioClipFastSwipe)
      .Field("_wall", &InGameManager::_wall)
      .Field("_debugStageLoop", &InGameManager::_debugStageLoop)
      .Field("_debugEnebleInste", &InGameManager::_debugEnebleInste);
}
WF_REGISTER_COMPONENT(InGameManager)

uint32_t InGameManager::CatchLayerMask() {
  return Layers::GetMask({"catchable", "catchableChild", "catchableNoMutualConflicts",
                          "catchableThroughWall", "catchableNotKill", "Human1", "Human2", "Human3",
                          "Human4", "Human5", "Human6", "Human7", "Human8", "Human9", "Human10"});
}

void InGameManager::Awake() {
  InGameManager* other = _instance.Get();
  if (other && other != this) {
    world().Destroy(&gameObject());
    return;
  }
  _instance = this;
}

void InGameManager::OnDestroy() {
  // Unloading the scene must spawn no copies of the web objects.
  if (_webLineEndPos) _webLineEndPos->SetIsCloneSpawn(false);
  if (_catchWeb) _catchWeb->SetIsCloneSpawn(false);
}

CatchableObj* InGameManager::CurrentCatchObj() const { return _currentCatchObj.Get(); }
SpringJoint* InGameManager::Springjoint() const { return _springjoint.Get(); }
IStageManager* InGameManager::GetStageManager() const { return _stageManager.Value(); }

PointerInput* InGameManager::Pointer() const { return world().GetSystem<PointerInput>(); }
Camera* InGameManager::MainCamera() const { return Camera::Main(world()); }
float InGameManager::DeltaTime() const { return world().time().deltaTime; }

void InGameManager::Initialize() {
  if (_isInitialize) return;
  _isInitialize = true;
  if (_springjoint) _springjointTransform = &_springjoint->transform();
  if (_player) _prayerTransform = &_player->transform();
  if (_webLineEndPos) _webLineEndPosTransform = &_webLineEndPos->transform();
  if (_catchWeb) _catchWebTransform = &_catchWeb->transform();

  _onInitializeMaterialManager.Raise();

  GameDataManager::ResetGamePlayData();
  GameDataManager::SetInGameMainEventManager(this);
  GameDataManager::SetPlayer(_player.Get());

  // The hub's mode survives a scene reload.
  SetGameMode(GameDataManager::GetGameMode());

  if (_stageManager) {
    _stageManager->Iniiialize();
    Ref<InGameManager> self(this);
    _stageManager->SetOnClearCallBack([self] {
      if (self) self->OnClearCallback();
    });
  }

  _isCatch = false;
  if (_hand) _hand->ChangeAction(HandAction::idle);

  if (_webRope) {
    _webRopeMaterial = _webRope->material();
    _webRopeMaterial2 = _webRopeMaterial;
    _webRopeColor = _webRopeMaterial->color().ToBytes();
    HideWebRope();
  }

  if (_inGameUiManager) {
    _inGameUiManager->Initialize();
    Ref<InGameManager> self(this);
    _inGameUiManager->SetOnClickButtonUndo([self] {
      if (self) self->OnClickUndo();
    });
  }

  if (auto* statbook = StatbookManager::instance()) statbook->EventStageStart();

  GameDataManager::UpdatekillShockStrength();
  if (auto* effects = EffectManager::instance()) effects->Initialize();

  if (_catchWeb) _catchWeb->gameObject().SetActive(false);

  if (_webRope) {
    _webRopeSimulation = _webRope->gameObject().GetComponent<Rope>();
    if (Rope* rope = _webRopeSimulation.Get())
      for (size_t i = 0; i < rope->attachmentCount(); ++i)
        if (_webLineEndPosTransform && rope->GetAttachmentTarget(i) == _webLineEndPosTransform.Get())
          _webEndAttachment = static_cast<int>(i);
  }
  RebuildRopePoints();

  if (_webLineEndPos) {
    _webLineEndPos->Initialize();
    _webLineEndPos->AddOnDestroy(this, [this](CloneSpawner& clone) { OnEndPointRespawn(clone); });
  }
  if (_catchWeb) {
    _catchWeb->Initialize();
    _catchWeb->AddOnDestroy(this, [this](CloneSpawner& clone) { OnCatchWebRespawn(clone); });
  }

  const float k = GameDataManager::GetKillShockStrength();
  _fastSwipeSpeed *= k / 30.0f;
  _fastSwipeAway *= k / 30.0f;
  _fastCatchObjSpd = (_fastCatchObjSpd - 5.0f) * k / 30.0f + 5.0f;

  GameDataManager::AddOnStageStart(this, [this] { TryRequestReview(); });

  _onInitialize.Raise();
  _onInitialize.Clear();

  if (_prayerTransform) _playerInitPos = _prayerTransform->position();

  GameDataManager::AddOnHumanDie(this, [this](Human&) {
    if (_gameMode == wf::GameMode::main)
      GameDataManager::CountUpEnemyKill(HUMAN_KILL_ENDLESS_ADD_GUAGE);
  });

  SaveStageStartData();
}

void InGameManager::RebuildRopePoints() {
  if (Rope* rope = _webRopeSimulation.Get()) {
    if (_webEndAttachment >= 0 && static_cast<size_t>(_webEndAttachment) < rope->attachmentCount())
      rope->SetAttachmentTarget(static_cast<size_t>(_webEndAttachment), _webLineEndPosTransform.Get());
    return;
  }
  // Without a simulation the renderer draws start, way points and end point as listed.
  if (!_webRope) return;
  std::vector<Ref<Transform>> points;
  points.push_back(_webLineStartPos);
  for (auto& w : _webLineWayPosList) points.push_back(w);
  points.push_back(_webLineEndPosTransform);
  _webRope->SetPoints(std::move(points));
}

bool InGameManager::IsRespawnOwnerGone() const {
  return IsDestroyRequested() || gameObject().IsDestroyRequested();
}

void InGameManager::OnEndPointRespawn(CloneSpawner& clone) {
  if (IsRespawnOwnerGone()) {
    if (_webLineEndPos) _webLineEndPos->SetIsCloneSpawn(false);
    clone.SetIsCloneSpawn(false);
    return;
  }
  if (_webLineEndPosTransform) clone.transform().SetPosition(_webLineEndPosTransform->position());
  clone.transform().SetParent(&transform(), true);
  _webLineEndPosTransform = &clone.transform();
  _webLineEndPos = &clone;
  RebuildRopePoints();
}

void InGameManager::OnCatchWebRespawn(CloneSpawner& clone) {
  if (IsRespawnOwnerGone()) {
    if (_catchWeb) _catchWeb->SetIsCloneSpawn(false);
    clone.SetIsCloneSpawn(false);
    return;
  }
  if (_catchWebTransform) clone.transform().SetPosition(_catchWebTransform->position());
  clone.transform().SetParent(&transform(), true);
  clone.transform().SetLocalScale(glm::vec3(1.0f));
  _catchWebTransform = &clone.transform();
  _catchWeb = &clone;
}

void InGameManager::AddOnInitialize(Object* owner, std::function<void()> handler) {
  _onInitialize.Add(owner, std::move(handler));
}

void InGameManager::AddOnInitializeMaterialManager(Object* owner, std::function<void()> handler) {
  _onInitializeMaterialManager.Add(owner, std::move(handler));
}

void InGameManager::AddOnClear(Object* owner, std::function<void()> handler) {
  _onClear.Add(owner, std::move(handler));
}

void InGameManager::AddOnClear(std::function<void()> handler) { _onClear.Add(std::move(handler)); }

void InGameManager::SetIsShowUI(bool isShowUI) {
  _showUINum += isShowUI ? 1 : -1;
  if (_showUINum < 0) Log::Error("_showUINumが0未満になったよおおお!?:" + std::to_string(_showUINum));
}

// ---- per frame

void InGameManager::Update() {
  if (_currentGameMode != _gameMode) {
    _currentGameMode = _gameMode;
    UndoInGame();
  }

  _isUITouch = false;
  if (auto* events = world().GetSystem<UIEventSystem>()) {
    GameObject* selected = events->currentSelected().Get();
    _isUITouch = selected && selected->layer() == Layers::NameToLayer("UI");
  }

  PointerInput* pointer = Pointer();
  const bool held = pointer && pointer->held();
  switch (_gameState) {
    case wf::GameState::startWait:
      if (_gameMode == wf::GameMode::main) SetGameState(wf::GameState::main);
      if (!_isUITouch && held && _showUINum == 0) {
        SetGameState(wf::GameState::main);
        if (_gameMode == wf::GameMode::endlessBattle) {
          SaveDataManager::SetPlayEndlessCount(SaveDataManager::GetPlayEndlessCount() + 1);
          if (auto* statbook = StatbookManager::instance()) statbook->EventBonusStageStart();
          GameDataManager::AddEndlessLife(-1);
          if (_player) _player->SetState(PlayerState::move);
        }
      }
      break;
    case wf::GameState::main:
    case wf::GameState::endlessBattleEnemyAttack:
      StepHoldDepth();
      _endlessBattleLastScore = GetPlayerMoveLength();
      if (_inGameUiManager) _inGameUiManager->SetTextPlayerMoveLength(_endlessBattleLastScore);
      InGameMainUpdate();
      break;
    case wf::GameState::result:
      break;
  }
}

void InGameManager::StepHoldDepth() {
  const bool endless = _gameMode == wf::GameMode::endlessBattle;
  const float minZ = endless ? 5.0f : 3.0f;
  const float maxZ = endless ? 6.5f : 4.0f;
  if (_springPosZ < minZ) _springPosZ = minZ;
  if (_springPosZ >= maxZ) return;
  _springPosZ = std::min(_springPosZ + DeltaTime(), maxZ);
}

float InGameManager::GetPlayerMoveLength() {
  float along = 0;
  if (_player)
    if (PathCart* cart = _player->GetMovePath()) along = cart->position();
  return along + GameDataManager::GetPlayerMoveLength();
}

void InGameManager::InGameMainUpdate() {
  PointerInput* pointer = Pointer();
  if (!pointer) return;
  const bool held = pointer->held();
  const bool pressed = pointer->pressedThisFrame();
  const bool released = pointer->releasedThisFrame();
  const glm::vec3 pos = pointer->position();

  if (held && _showUINum == 0 && !_isUITouch) {
    if (!_isCatch) {
      TryCatch();
      if (!_isCatch && SaveDataManager::Store().GetInt("Aim_ON", 0) == 1) NotCatchWebShot();
    }
    if (_isTap) _tapTime += DeltaTime();
    if (_inGameUiManager) _inGameUiManager->SetReticlePos(glm::vec2(pos.x, pos.y));
  }

  const bool connected = _springjoint && _springjoint->connectedBody();
  if (_isCatch && held && connected) HoldUpdate();

  if (!held || (_isCatch && (!connected || _showUINum >= 1))) ReleaseCatchObj();

  if (!_isUITouch && _showUINum == 0 && (pressed || (!_isStageFirstTap && held))) {
    _isTap = true;
    _tapTime = 0;
    TryTouchHand();
    _isStageFirstTap = true;
    _tapPos = glm::vec2(pos.x, pos.y);
    GameDataManager::SetIsDefeat(false);
    if (_inGameUiManager) _inGameUiManager->OnClick(_tapPos);
  }

  if (released) TapUp();
}

void InGameManager::FixedUpdate() { GameDataManager::UpdateMutekiTime(); }

// ---- mode and state

void InGameManager::ChangeGameMode(wf::GameMode gameMode) { SetGameMode(gameMode); }

void InGameManager::SetGameMode(wf::GameMode mode) {
  _gameMode = mode;
  GameDataManager::SetGameMode(mode);
  _currentGameMode = mode;

  if (_stageManager && _stageManager->IsInitialize()) UndoInGame();

  if (mode == wf::GameMode::endlessBattle) {
    SetGameState(wf::GameState::startWait);
    if (_inGameUiManager) _inGameUiManager->SetTextPlayerMoveLength(0);
    _endlessBattleLastScore = 0;
    _isEndlessBattleNewRecord = false;
    if (_wall) _wall->SetActive(false);
    _stageContinueWait.Kill();
  } else {
    SetGameState(wf::GameState::startWait);
    if (_wall) _wall->SetActive(true);
    GameDataManager::SetIsMainGameStart(false);
  }

  GameDataManager::OnChangeGameMode(mode);
  InitHumanLook();
}

void InGameManager::SetGameState(wf::GameState state) {
  _gameState = state;
  GameDataManager::SetGameState(state);
  OnChangeGameState();
}

void InGameManager::OnChangeGameState() {
  if (_player) _player->SetState(PlayerState::stop);
  if (_gameState == wf::GameState::result && _gameMode == wf::GameMode::endlessBattle) {
    if (SaveDataManager::GetEndlessBattleBestScore() < _endlessBattleLastScore) {
      _isEndlessBattleNewRecord = true;
      SaveDataManager::SetEndlessBattleBestScore(_endlessBattleLastScore);
    } else {
      _isEndlessBattleNewRecord = false;
    }
  }
  GameDataManager::OnChangeGameState(_gameState);
}

}  // namespace wf
