// InGameManager: the in-game controller. Owns the web rig (hand parent, spring joint, rope, end
// point, catch web), reads the pointer every frame, steps the game mode and state, runs the shot,
// hold, fling and release of the web and decides the outcome of a stage. Enemies and the endless
// screens reach it through the in-game event interface.
// The implementation is split by responsibility: loop and modes (InGameManager.cpp), shot and
// catch (InGameManagerCatch.cpp), hold and release (InGameManagerHold.cpp), stage outcome
// (InGameManagerOutcome.cpp).
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "foundation/GameTypes.h"
#include "foundation/IInGameManager.h"
#include "foundation/InGameMainEventManager.h"
#include "foundation/InterfaceReference.h"
#include "platform/audio/AudioClip.h"
#include "platform/render/Material.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/CallbackList.h"
#include "platform/scene/Reflection.h"
#include "platform/tween/TweenHandle.h"

namespace wf {

class Player;
class Hand;
class SpringJoint;
class CloneSpawner;
class RopeRenderer;
class AudioSource;
class CatchableObj;
class MissRope;
class Human;
class PointerInput;
class Camera;
class Rope;
class IStageManager;
class IInGameUIManager;

class InGameManager : public Behaviour, public InGameMainEventManager, public IInGameManager {
  WF_COMPONENT(InGameManager)

 public:
  static constexpr float HUMAN_KILL_ENDLESS_ADD_GUAGE = 0.040001f;
  // Fifteen catchable layers: the five "catchable…" ones and "Human1".."Human10".
  static uint32_t CatchLayerMask();

  // The live controller, or none.
  static InGameManager* instance() { return _instance.Get(); }

  // The GameMode and GameState properties: writing either notifies the rig and the hub.
  wf::GameMode GetGameMode() const { return _gameMode; }
  void SetGameMode(wf::GameMode mode);
  wf::GameState GetGameState() const { return _gameState; }
  void SetGameState(wf::GameState state);

  // Once: resets the hub's play data, loads the first stage and wires the UI and effects.
  void Initialize() override;
  bool IsInitialize() const { return _isInitialize; }
  void AddOnInitialize(Object* owner, std::function<void()> handler);
  void AddOnInitializeMaterialManager(Object* owner, std::function<void()> handler) override;
  void AddOnClear(Object* owner, std::function<void()> handler);

  // Popups count themselves in (true) and out (false); touches act only while none is open.
  void SetIsShowUI(bool isShowUI);
  void SetDebugStageLoop(bool on) { _debugStageLoop = on; }
  void SetDebugEnebleInste(bool on) { _debugEnebleInste = on; }
  void SetTryShowInterstitialAdAction(std::function<void()> action) override { _showAdAction = std::move(action); }

  // ---- shot and catch
  void CanselNotCatchAction(bool isIdle);
  void SetEnableWebRope(bool isEnable);

  // ---- hold and release
  // Lets go of the held body; does nothing when nothing is held.
  void ReleaseCatchObj();
  // A hand skin's web material: the rope takes a copy, missed shots the material itself.
  void UpdateWebRopeMaterial(const MaterialRef& material);
  // Plays one clip of the list, chosen at random, unless effects are switched off.
  void PlayRandomSound(AudioSource* source, const std::vector<AssetRef<AudioClip>>& clips,
                       float volumeScale);

  // ---- stage outcome
  // The same stage again from its start (mode change, defeat, undo button, debug menu).
  void UndoInGame();
  void InitHumanLook();
  void SaveStageStartData();
  void LoadStageStartData();
  void OnWebNumEmplty();
  void ShowResult();
  void TryRequestReview();
  // The stage in play reports its clear.
  void OnClearCallback();
  // The undo button: the stage again, with the stored counters of its start.
  void OnClickUndo();

  // ---- the in-game event interface
  void OnEnemyAttackStart(Human& human) override;
  void OnEnemyLook(Human& human) override;
  void OnEnemyAttackCansel() override;
  void OnEnemyAttackHit() override;
  void OnUndoInGame() override;
  void ChangeGameMode(wf::GameMode gameMode) override;
  void AddOnClear(std::function<void()> handler) override;
  void BeforeObjDestroy(Transform& destroyObj, const std::string& tag) override;

  // ---- reads for the UI, the bot, the state dump and tests
  bool IsCatch() const { return _isCatch; }
  bool IsTap() const { return _isTap; }
  bool IsTapTarget() const { return _isTapTarget; }
  bool IsTaphuman() const { return _isTaphuman; }
  bool IsTapHand() const { return _isTapHand; }
  bool IsNotCatchShot() const { return _isNotCatchShot; }
  float SpringPosZ() const { return _springPosZ; }
  float TapTime() const { return _tapTime; }
  int ShowUINum() const { return _showUINum; }
  float FastSwipeSpeed() const { return _fastSwipeSpeed; }
  float FastSwipeAway() const { return _fastSwipeAway; }
  float FastCatchObjSpd() const { return _fastCatchObjSpd; }
  float CurrentTotalFastSwipeAway() const { return _currentTotalFastSwipeAway; }
  CatchableObj* CurrentCatchObj() const;
  SpringJoint* Springjoint() const;
  IStageManager* GetStageManager() const;
  const MaterialRef& WebRopeMaterial() const { return _webRopeMaterial; }
  const MaterialRef& WebRopeMaterial2() const { return _webRopeMaterial2; }
  std::array<uint8_t, 4> WebRopeColor() const { return _webRopeColor; }
  bool IsStageContinueWait() const { return _stageContinueWait.IsActive(); }
  float EndlessBattleLastScore() const { return _endlessBattleLastScore; }
  bool IsEndlessBattleNewRecord() const { return _isEndlessBattleNewRecord; }
  int StageStartKillHuman() const { return _stageStartKillHuman; }

 protected:
  void Awake() override;
  void Update() override;
  void FixedUpdate() override;
  void OnDestroy() override;

 private:
  // ---- loop (InGameManager.cpp)
  void StepHoldDepth();
  void InGameMainUpdate();
  float GetPlayerMoveLength();
  void OnChangeGameState();
  // Points the rope's end at the current end point (its attachment, or the drawn point list).
  void RebuildRopePoints();
  // The controller is gone or going: respawned web objects must not come back.
  bool IsRespawnOwnerGone() const;
  void OnEndPointRespawn(CloneSpawner& clone);
  void OnCatchWebRespawn(CloneSpawner& clone);
  PointerInput* Pointer() const;
  Camera* MainCamera() const;
  float DeltaTime() const;

  // ---- shot and catch (InGameManagerCatch.cpp)
  void TryCatch();
  void NotCatchWebShot();
  void OnNotCatchShotEnd();
  void TryTouchHand();
  void TweenHandParentToRest();

  // ---- hold and release (InGameManagerHold.cpp)
  void HoldUpdate();
  void TapUp();
  void HideWebRope();

  // ---- stage outcome (InGameManagerOutcome.cpp)
  void NextStage();
  void RescueFrom(Transform* webObj, Transform& destroyObj, const std::string& tag);

  // Configuration.
  Ref<Player> _player;
  InterfaceReference<IStageManager> _stageManager;
  Ref<Hand> _hand;
  Ref<Transform> _handParent;
  Ref<SpringJoint> _springjoint;
  Ref<Transform> _webLineStartPos;
  Ref<Transform> _missWebLineStartPos;
  Ref<CloneSpawner> _webLineEndPos;
  std::vector<Ref<Transform>> _webLineWayPosList;
  Ref<RopeRenderer> _webRope;
  std::vector<Ref<RopeRenderer>> _listCatchRpllWebRope;
  InterfaceReference<IInGameUIManager> _inGameUiManager;
  Ref<CloneSpawner> _catchWeb;
  float _fastSwipeSpeed = 20;
  float _fastSwipeAway = 500;
  float _fastCatchObjSpd = 10;
  Ref<AudioSource> _audioSouceWebShot;
  std::vector<AssetRef<AudioClip>> _listAudioClipWebShot;
  std::vector<AssetRef<AudioClip>> _listAudioClipWebRelease;
  Ref<AudioSource> _audioSouceWebCatch;
  std::vector<AssetRef<AudioClip>> _listAudioClipWebCatch;
  Ref<AudioSource> _audioSouceFastSwipe;
  std::vector<AssetRef<AudioClip>> _listAudioClipFastSwipe;
  wf::GameMode _gameMode = wf::GameMode::main;
  wf::GameState _gameState = wf::GameState::main;
  Ref<GameObject> _wall;

  // Run-time state.
  CallbackList<> _onInitialize;
  CallbackList<> _onInitializeMaterialManager;
  bool _isCatch = false;
  float _springPosZ = 0;
  MaterialRef _webRopeMaterial;
  MaterialRef _webRopeMaterial2;
  std::array<uint8_t, 4> _webRopeColor{255, 255, 255, 255};
  bool _isInitialize = false;
  bool _isTap = false;
  Ref<CatchableObj> _currentCatchObj;
  std::function<void()> _showAdAction;
  TweenHandle _handMoneTween;
  TweenHandle _notCatchTween;
  glm::vec3 _beforeMousePos{0.0f};
  float _currentTotalFastSwipeAway = 0;
  float _tapTime = 0;
  bool _isTapHand = false;
  bool _isTapTarget = false;
  bool _isTaphuman = false;
  bool _isStageFirstTap = false;
  bool _is_thread = false;
  bool _isNotCatchShot = false;
  bool _isNotCatchHandLookAt = true;
  TweenHandle _tweenFalseLootAt;
  bool _debugStageLoop = false;
  bool _debugEnebleInste = true;
  glm::vec2 _tapPos{0.0f};
  Ref<MissRope> _lastMissRope;
  int _showUINum = 0;
  bool _isUITouch = false;
  glm::vec3 _playerInitPos{0.0f};
  wf::GameMode _currentGameMode = wf::GameMode::main;
  float _endlessBattleLastScore = 0;
  bool _isEndlessBattleNewRecord = false;
  CallbackList<> _onClear;
  Ref<Transform> _webLineEndPosTransform;
  Ref<Transform> _catchWebTransform;
  Ref<Transform> _springjointTransform;
  Ref<Transform> _prayerTransform;
  // The rope simulation on the rope renderer's object and the index of its attachment that
  // follows the end point (-1: none; the renderer then draws the listed points).
  Ref<Rope> _webRopeSimulation;
  int _webEndAttachment = -1;
  TweenHandle _stageContinueWait;
  int _stageStartKillHuman = 0;
  int _stageStartEndlessLife = 0;
  float _stageStartEndlessGuage = 0;

  static Ref<InGameManager> _instance;
};

}  // namespace wf
