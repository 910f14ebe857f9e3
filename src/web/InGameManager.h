// InGameManager: the in-game controller. Reads the pointer every frame, steps the game mode and
// state, and is the face through which the rest of the game reaches the web. Its parts do the
// work: WebRig (hand parent, spring joint, rope, end point, catch web), WebShot (the touch loop,
// the shot and the catch), WebHold (hold, fling, release), WebSounds, and StageOutcome (clear,
// defeat, undo, continue). Enemies and the endless screens reach it through the in-game event
// interface.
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
#include "web/IInGameUIManager.h"
#include "web/IStageManager.h"
#include "web/StageOutcome.h"
#include "web/WebHold.h"
#include "web/WebRig.h"
#include "web/WebShot.h"
#include "web/WebSounds.h"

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
  void AddOnClear(Object* owner, std::function<void()> handler) { _outcome.AddOnClear(owner, std::move(handler)); }

  // Popups count themselves in (true) and out (false); touches act only while none is open.
  void SetIsShowUI(bool isShowUI);
  void SetDebugStageLoop(bool on) { _outcome.SetDebugStageLoop(on); }
  void SetDebugEnebleInste(bool on) { _outcome.SetDebugEnebleInste(on); }
  void SetTryShowInterstitialAdAction(std::function<void()> action) override {
    _outcome.SetTryShowInterstitialAdAction(std::move(action));
  }

  // ---- shot and catch
  void CanselNotCatchAction(bool isIdle) { _shot.CanselNotCatchAction(isIdle); }
  void SetEnableWebRope(bool isEnable) { _rig.SetEnableWebRope(isEnable); }

  // ---- hold and release
  // Lets go of the held body; does nothing when nothing is held.
  void ReleaseCatchObj() { _hold.ReleaseCatchObj(); }
  // A hand skin's web material: the rope takes a copy, missed shots the material itself.
  void UpdateWebRopeMaterial(const MaterialRef& material) { _rig.UpdateWebRopeMaterial(material); }
  // Plays one clip of the list, chosen at random, unless effects are switched off.
  void PlayRandomSound(AudioSource* source, const std::vector<AssetRef<AudioClip>>& clips, float volumeScale) {
    _sounds.PlayRandomSound(source, clips, volumeScale);
  }

  // ---- stage outcome
  // The same stage again from its start (mode change, defeat, undo button, debug menu).
  void UndoInGame() { _outcome.UndoInGame(); }
  void InitHumanLook();
  void SaveStageStartData() { _outcome.SaveStageStartData(); }
  void LoadStageStartData() { _outcome.LoadStageStartData(); }
  void OnWebNumEmplty() { _outcome.OnWebNumEmplty(); }
  void ShowResult() { _outcome.ShowResult(); }
  void TryRequestReview() { _outcome.TryRequestReview(); }
  // The stage in play reports its clear.
  void OnClearCallback() { _outcome.OnClearCallback(); }
  // The undo button: the stage again, with the stored counters of its start.
  void OnClickUndo() { _outcome.OnClickUndo(); }

  // ---- the in-game event interface
  void OnEnemyAttackStart(Human& human) override { _outcome.OnEnemyAttackStart(human); }
  void OnEnemyLook(Human& human) override { _outcome.OnEnemyLook(human); }
  void OnEnemyAttackCansel() override { _outcome.OnEnemyAttackCansel(); }
  void OnEnemyAttackHit() override { _outcome.OnEnemyAttackHit(); }
  void OnUndoInGame() override;
  void ChangeGameMode(wf::GameMode gameMode) override { SetGameMode(gameMode); }
  void AddOnClear(std::function<void()> handler) override { _outcome.AddOnClear(std::move(handler)); }
  void BeforeObjDestroy(Transform& destroyObj, const std::string& tag) override {
    _rig.BeforeObjDestroy(destroyObj, tag);
  }

  // ---- reads for the UI, the bot, the state dump and tests
  bool IsCatch() const { return _hold.IsCatch(); }
  bool IsTap() const { return _shot.IsTap(); }
  bool IsTapTarget() const { return _shot.IsTapTarget(); }
  bool IsTaphuman() const { return _shot.IsTaphuman(); }
  bool IsTapHand() const { return _shot.IsTapHand(); }
  bool IsNotCatchShot() const { return _shot.IsNotCatchShot(); }
  float SpringPosZ() const { return _hold.SpringPosZ(); }
  double TapTime() const { return _shot.TapTime(); }
  int ShowUINum() const { return _showUINum; }
  float FastSwipeSpeed() const { return _hold.FastSwipeSpeed(); }
  float FastSwipeAway() const { return _hold.FastSwipeAway(); }
  float FastCatchObjSpd() const { return _hold.FastCatchObjSpd(); }
  float CurrentTotalFastSwipeAway() const { return _hold.CurrentTotalFastSwipeAway(); }
  CatchableObj* CurrentCatchObj() const { return _hold.CurrentCatchObj(); }
  SpringJoint* Springjoint() const { return _rig.Springjoint(); }
  IStageManager* GetStageManager() const { return Stages(); }
  const MaterialRef& WebRopeMaterial() const { return _rig.WebRopeMaterial(); }
  const MaterialRef& WebRopeMaterial2() const { return _rig.WebRopeMaterial2(); }
  std::array<uint8_t, 4> WebRopeColor() const { return _rig.WebRopeColor(); }
  bool IsStageContinueWait() const { return _outcome.IsStageContinueWait(); }
  float EndlessBattleLastScore() const { return _outcome.EndlessBattleLastScore(); }
  bool IsEndlessBattleNewRecord() const { return _outcome.IsEndlessBattleNewRecord(); }
  int StageStartKillHuman() const { return _outcome.StageStartKillHuman(); }

 protected:
  void Awake() override;
  void Update() override;
  void FixedUpdate() override;
  void OnDestroy() override { _rig.StopRespawns(); }

 private:
  // The parts reach the controller's configuration, the pointer and one another through it.
  friend class WebRig;
  friend class WebShot;
  friend class WebHold;
  friend class WebSounds;
  friend class StageOutcome;

  // The stage list, the UI, the stage-start report and the kill counter get wired.
  void WireStagesAndUI();
  void WireRigAndCounters();
  // Reads whether the pointer is on a UI control.
  void UpdateUITouch();
  float GetPlayerMoveLength();
  void OnChangeGameState();
  PointerInput* Pointer() const;
  Camera* MainCamera() const;
  float DeltaTime() const;
  IInGameUIManager* Ui() const { return _inGameUiManager.Value(); }
  IStageManager* Stages() const { return _stageManager.Value(); }

  // Configuration.
  Ref<Player> _player;
  InterfaceReference<IStageManager> _stageManager;
  Ref<Hand> _hand;
  InterfaceReference<IInGameUIManager> _inGameUiManager;
  wf::GameMode _gameMode = wf::GameMode::main;
  wf::GameState _gameState = wf::GameState::main;
  Ref<GameObject> _wall;

  // Run-time state.
  CallbackList<> _onInitialize;
  CallbackList<> _onInitializeMaterialManager;
  bool _isInitialize = false;
  int _showUINum = 0;
  bool _isUITouch = false;
  wf::GameMode _currentGameMode = wf::GameMode::main;
  Ref<Transform> _prayerTransform;

  // The parts, each with a handful of fields of its own.
  WebRig _rig{*this};
  WebSounds _sounds{*this};
  WebShot _shot{*this};
  WebHold _hold{*this};
  StageOutcome _outcome{*this};

  static Ref<InGameManager> _instance;
};

}  // namespace wf
