// EndlessBattlePath: one path point of an endless segment. Its trigger marks the point as passed
// (once); it says what the player rig does there and where it looks, and which enemies and
// objects must be gone for the point to count as cleared. Owns its pass list and clear state.
#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "endless/EndlessBattleTypes.h"
#include "foundation/IPassTrigger.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/CallbackList.h"
#include "platform/scene/Reflection.h"
#include "stages/gimmicks/IPlayerPassPoint.h"

namespace wf {

class ChildTrigger;
class Collider;
class HumanHub;
class CatchableObj;

// Enemies (IPassTrigger) and pass-through gimmicks (IPlayerPassPoint) wait for the same pass.
class EndlessBattlePath : public Behaviour, public IPassTrigger, public IPlayerPassPoint {
  WF_COMPONENT(EndlessBattlePath)

 public:
  static constexpr float DEFAULT_BATTLE_END_LIMIT = 5.0f;

  // Does nothing: the point needs no set-up of its own.
  void Initialize() {}
  // handler runs at the first entry of the trigger only, before the pass list.
  void AddCallbackOnTriggerEnter(Object* owner, std::function<void(Collider&)> handler);
  void AddOnPassCallback(Object* owner, std::function<void()> handler) override;
  bool IsPassed() const { return _isPath; }
  // The point has references of its own (objects or enemy groups).
  bool IsRefPathClear() const { return !_refCatchableObjList.empty() || !_refHumanList.empty(); }
  // Once true, stays true.
  bool IsPathClear();

  Transform* GetLookPos() const { return _lookPos.Get(); }
  wf::EnterPlayerState EnterPlayerState() const { return _enterPlayerState; }
  wf::EnterLook EnterLook() const { return _enterLook; }
  wf::ClearLook ClearLook() const { return _clearLook; }
  bool IsClearDash() const { return _isClearDash; }
  float BattleEndLimitTimer() const { return _battleEndLimitTimer; }
  ChildTrigger* GetChildTrigger() const;
  // Missing references as one readable line each (empty when the point is sound).
  std::vector<std::string> CheckReferences() const;

  void Update() override;

 private:
  Ref<ChildTrigger> _childTrigger;
  Ref<Transform> _lookPos;
  wf::EnterPlayerState _enterPlayerState = wf::EnterPlayerState::move;
  wf::EnterLook _enterLook = wf::EnterLook::none;
  wf::ClearLook _clearLook = wf::ClearLook::next;
  std::vector<Ref<HumanHub>> _refHumanList;
  std::vector<Ref<CatchableObj>> _refCatchableObjList;
  bool _isClearDash = false;
  float _battleEndLimitTimer = DEFAULT_BATTLE_END_LIMIT;
  bool _isPath = false;
  std::unique_ptr<CallbackList<>> _onPass;
  bool _isClear = false;
};

}  // namespace wf
