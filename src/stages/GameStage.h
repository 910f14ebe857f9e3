// GameStage: the root component of a stage template. It gathers the stage's target enemies
// through their hubs, reports the clear once when none of them is left, applies the stage's look
// (background colour, main light, look-at point) and runs the stage's initialise list, through
// which sub-managers, gimmicks and event triggers learn that the stage is ready.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "bodies/IHumanGetter.h"
#include "foundation/IInitializer.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Color.h"
#include "platform/scene/Reflection.h"

namespace wf {

class HumanHub;
class Human;
class CatchableObj;
class Rigidbody;

class GameStage : public Behaviour, public IInitializer, public IHumanGetter {
  WF_COMPONENT(GameStage)

 public:
  InitializerBase& Initializer() override { return _initializer; }

  // One-time set-up, called by the stage manager right after cloning.
  void Initialize();
  // Live target `index`, or none when index is not below the number of live targets.
  Human* GetHuman(int index) const;
  // The same, for gimmicks that ask any enemy group (a floor that carries the first target).
  Human* GetHuman(int index) override { return static_cast<const GameStage*>(this)->GetHuman(index); }
  Transform* GetHumanParent() override { return &transform(); }
  int GetHumanNum() const;
  void SetOnClearCallBack(std::function<void()> onCliearCallback) {
    _onCliearCallback = std::move(onCliearCallback);
  }
  void AddOnInitialize(std::function<void()> onInitialize) {
    _initializer.AddOnInitialize(std::move(onInitialize));
  }
  void AddOnInitialize(Object* owner, std::function<void()> onInitialize) {
    _initializer.AddOnInitialize(owner, std::move(onInitialize));
  }
  const std::string& GetStageId() const { return _stageId; }
  // As configured (not combined with the stored flag).
  bool IsGimmickKill() const { return _isGimmickKill; }
  bool IsInitialize() const { return _isInitialize; }
  bool IsClear() const { return _isClear; }
  Transform* lookAtTarget() const { return _lookAtTarget.Get(); }
  const std::vector<Ref<HumanHub>>& targetHumanHubList() const { return _targethumanhubList; }

  void Update() override;

 protected:
  void Awake() override;

 private:
  std::string _stageId = "noName";
  bool _isGimmickKill = false;
  std::vector<Ref<HumanHub>> _targethumanhubList;
  std::vector<Ref<CatchableObj>> _HumanHandyList;
  Ref<Rigidbody> _rafConstraints;
  Color _backGroundColor = kWhite;
  bool _isMainLight = true;
  Ref<Transform> _lookAtTarget;
  InitializerBase _initializer;
  std::vector<Ref<Human>> _targethumanList;
  std::function<void()> _onCliearCallback;
  bool _isInitialize = false;
  bool _isClear = false;
};

// For a rule's asset check: a problem on `field` when `stage` lists fewer than `needed` targets
// (none when it lists enough; a missing stage is the required field's own problem).
std::vector<FieldProblem> CheckStageTargets(const GameStage* stage, size_t needed, const std::string& field);

}  // namespace wf
