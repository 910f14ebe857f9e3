// GameDataManager: the static hub through which the parts of a run share state and events
// without holding references to each other: mode and state, the catchable registry, the stage in
// play, the player rig, the in-game event interface, the look-at target, the kill strength, the
// invincibility counter, debug switches, and the logic on the stored endless lives and gauge.
// Created once per process and never reset as a whole; it holds only non-owning references.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include <glm/glm.hpp>

#include "foundation/GameTypes.h"
#include "platform/scene/CallbackList.h"
#include "platform/scene/GameObject.h"

namespace wf {

class CatchableObj;
class Human;
class GameStage;
class Player;
class InGameMainEventManager;

class GameDataManager {
 public:
  static constexpr int SHOW_ENDLESS_BATTLE_BUTTON_STAGE = 10;
  static constexpr int INIT_ENDLESS_BATTLE_LIFE = 0;

  // ---- mode and state
  static GameMode GetGameMode() { return _gameMode; }
  static void SetGameMode(GameMode m) { _gameMode = m; }
  static GameState GetGameState() { return _gameState; }
  static void SetGameState(GameState s) { _gameState = s; }
  static bool IsMainGameStart() { return _isMainGameStart; }
  static void SetIsMainGameStart(bool flag);
  static void AddOnMainGameStart(Object* owner, std::function<void(bool)> handler);
  static void AddOnChangeGameMode(Object* owner, std::function<void(GameMode)> handler);
  static void OnChangeGameMode(GameMode mode);
  static void AddOnChangeGameState(Object* owner, std::function<void(GameState)> handler);
  static void OnChangeGameState(GameState state);

  // ---- registry and references (components are passed with their Component base, which the
  // typed pointer must be: the hub keeps a liveness handle beside each pointer)
  template <class C>
  static void AddCatchableObjDic(GameObject& key, C& value) {
    AddCatchable(key, static_cast<Component&>(value), &value);
  }
  static CatchableObj* GetCatchableObj(const GameObject* key);
  // The human the object's catchable belongs to when that catchable is a body part.
  static Human* TryGetHuman(const GameObject* key);
  template <class S>
  static void SetStage(S* stage) {
    _stage = Slot<GameStage>{Ref<Component>(static_cast<Component*>(stage)), stage};
  }
  static GameStage* GetStage() { return _stage.Get(); }
  // The stage root's transform (objects that must go with the stage are parented under it).
  static Transform* GetStageTransform() { return _stage.ref ? &_stage.ref->transform() : nullptr; }
  template <class P>
  static void SetPlayer(P* player) {
    _player = Slot<Player>{Ref<Component>(static_cast<Component*>(player)), player};
  }
  static Player* GetPlayer() { return _player.Get(); }
  // The player rig's transform, for folders below the rig's.
  static Transform* GetPlayerTransform() { return _player.ref ? &_player.ref->transform() : nullptr; }
  // The implementer is a component (the in-game controller); none once it is destroyed.
  template <class M>
  static void SetInGameMainEventManager(M* manager) {
    _inGameMainEventManager =
        Slot<InGameMainEventManager>{Ref<Component>(static_cast<Component*>(manager)), manager};
  }
  static InGameMainEventManager* InGameMainEvent() { return _inGameMainEventManager.Get(); }
  static void ResetGamePlayData();
  static size_t CatchableCount();
  // Entries held, removed objects' included (they are dropped as the registry grows).
  static size_t CatchableEntryCount();

  // ---- invincibility, kill strength, gimmick kills
  static void UpdateMutekiTime() { --_mutekiTime; }
  static int GetMutekiTime() { return _mutekiTime; }
  static void SetKillShockStrength(float s) { _killShockStrength = s; }
  static float GetKillShockStrength() { return _killShockStrength; }
  static void UpdatekillShockStrength();
  static void SetkillShockStrength(int no);
  static void SetGimmickKill(bool on) { _isGimmickKill = on; }
  static bool IsGimmickKill() { return _isGimmickKill; }

  // ---- look-at target
  static void SetIsCatchSomething(bool on) { _isCatchSomething = on; }
  static bool IsCatchSomething() { return _isCatchSomething; }
  static void SetLookAtTransform(Transform* t) { _lookAtTransform = Ref<Transform>(t); }
  static void SetLookAtShift(const glm::vec3& shift) { _lookAtShift = shift; }
  static glm::vec3 GetLookAtPos();

  // ---- stage start, debug, defeat
  static bool WaitEventStageStart() { return _waitEventStageStart; }
  static void SetWaitEventStageStart(bool on) { _waitEventStageStart = on; }
  static void TryEventStageStart();
  static void AddOnStageStart(Object* owner, std::function<void()> handler);
  // The stage-start analytics event, sent by TryEventStageStart (installed by the analytics
  // manager, which lives in a higher folder).
  static void SetStageStartEventSender(std::function<void()> sender) { _stageStartSender = std::move(sender); }
  static void SetDebugIsShowUi(bool on) { _debugIsShowUi = on; }
  static bool DebugIsShowUi() { return _debugIsShowUi; }
  static bool DebugEndlessUnLimit() { return _endlessUnLimit; }
  static void SetDebugEndlessUnLimit(bool on);
  static void SetIsDefeat(bool on) { _eventIsDefeat = on; }
  static bool IsDefeat() { return _eventIsDefeat; }

  // ---- humans, distance, endless lives
  static void AddOnHumanDie(Object* owner, std::function<void(Human&)> handler);
  static void OnHumanDie(Human& human);
  static void AddPlayerMoveLength(float d) { _addPlayerMoveLength += d; }
  static void ResetPlayerMoveLength() { _addPlayerMoveLength = 0; }
  static float GetPlayerMoveLength();
  static void CountUpEnemyKill(float addGuage);
  static void AddEndlessLifeGuage(float addGuage);
  static void AddEndlessLife(int addLife);
  static void AddOnUpdateEndlessLife(Object* owner, std::function<void()> handler);
  static int ShowEndlessBattleButtonStage();
  static int InitEndlessBattleLife() { return INIT_ENDLESS_BATTLE_LIFE; }
  static void AddOnDebugChangeUserSegment(Object* owner, std::function<void(const std::string&)> handler);
  static void OnDebugChangeUserSegment(const std::string& propatyName);

  // Back to the values of process start (tests only: the game never resets the hub).
  static void ResetForTests();

 private:
  // A typed pointer that reads as none once its component is gone.
  template <class T>
  struct Slot {
    Ref<Component> ref;
    T* ptr = nullptr;
    T* Get() const { return ref ? ptr : nullptr; }
  };
  // A callback list that exists only once something was added to it.
  template <class... A>
  struct LazyList {
    std::unique_ptr<CallbackList<A...>> list;
    void Add(Object* owner, std::function<void(A...)> h) {
      if (!list) list = std::make_unique<CallbackList<A...>>();
      list->Add(owner, std::move(h));
    }
    void Raise(A... a) {
      if (list) list->Raise(a...);
    }
  };

  static void AddCatchable(GameObject& key, Component& owner, CatchableObj* value);

  static constexpr size_t CATCHABLE_PRUNE_MIN = 256;
  static std::unique_ptr<std::unordered_map<Ref<GameObject>, Slot<CatchableObj>>> catchableObjDic;
  static size_t _catchablePruneAt;
  static Slot<GameStage> _stage;
  static int _mutekiTime;
  static float _killShockStrength;
  static bool _isCatchSomething;
  static bool _waitEventStageStart;
  static Ref<Transform> _lookAtTransform;
  static glm::vec3 _lookAtShift;
  static bool _isGimmickKill;
  static bool _debugIsShowUi;
  static bool _eventIsDefeat;
  static LazyList<> _onStageStart;
  static LazyList<GameMode> _onChangeGameMode;
  static LazyList<GameState> _onChangeGameState;
  static LazyList<Human&> _onHumanDie;
  static LazyList<> _onUpdateEndlessLife;
  static LazyList<bool> _onMainGameStart;
  static GameMode _gameMode;
  static GameState _gameState;
  static Slot<InGameMainEventManager> _inGameMainEventManager;
  static Slot<Player> _player;
  static float _addPlayerMoveLength;
  static bool _endlessUnLimit;
  static bool _isMainGameStart;
  static LazyList<const std::string&> _onDebugChangeUserSegment;
  static std::function<void()> _stageStartSender;
};

}  // namespace wf
