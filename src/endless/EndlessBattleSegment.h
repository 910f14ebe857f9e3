// EndlessBattleSegment: the root of one piece of the endless run, cloned from a segment template
// by the run manager. Owns nothing but its bookkeeping: the enemies made from its groups, the
// transforms of its path points, its initialise relay and its clear and removal flags.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bodies/IHumanGetter.h"
#include "foundation/IInitializer.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/CallbackList.h"
#include "platform/scene/Reflection.h"

namespace wf {

class HumanHub;
class Human;
class CatchableObj;
class Rigidbody;
class EndlessBattlePath;
class EnemySpawnRayWall;

class EndlessBattleSegment : public Behaviour, public IHumanGetter, public IInitializer {
  WF_COMPONENT(EndlessBattleSegment)

 public:
  InitializerBase& Initializer() override { return _initializer; }

  // Once; the number is not used.
  void Initialize(int segmentNo);
  // No enemy of the segment is left standing (invisible ones do not count).
  bool isAllKill();
  // Lets the web drop any of its enemies, then removes the segment on its next step.
  void DestroyWait();
  const std::vector<Ref<Transform>>& GetPathListTransform() const { return _pathListTransform; }
  const std::vector<Ref<EndlessBattlePath>>& GetPathList() const { return _pathList; }
  Human* GetHuman(int index) override;
  int GetHumanNum() const { return static_cast<int>(_targethumanList.size()); }
  Transform* GetHumanParent() override { return &transform(); }
  static int GetHumanHp(int segmentNo) { return 1; }

  const std::string& GetStageId() const { return _stageId; }
  bool IsGimmickKill() const { return _isGimmickKill; }
  Transform* GetLookAtTarget() const { return _lookAtTarget.Get(); }
  Transform* GetNextSegmentPos() const { return _nextSegmentPos.Get(); }
  void SetOnClearCallBack(std::function<void()> callback) { _onCliearCallback = std::move(callback); }
  void AddOnInitialize(Object* owner, std::function<void()> handler);
  bool IsInitialize() const { return _isInitialize; }
  bool IsDestroyWait() const { return _isDestroyWait; }
  const std::vector<Ref<EnemySpawnRayWall>>& ListEnemySpawnRayWall() const { return _listEnemySpawnRayWall; }
  float PathLength() const { return _pathLength; }
  // Takes only the first value given.
  void SetPathLength(float length);
  // What a template lacks to be run, one line each (empty when it is sound).
  std::vector<std::string> CheckTemplate() const;

  void Update() override;

 protected:
  void Awake() override;

 private:
  std::string _stageId = "noName";
  bool _isGimmickKill = false;
  std::vector<Ref<HumanHub>> _targethumanhubList;
  std::vector<Ref<CatchableObj>> _HumanHandyList;
  Ref<Rigidbody> _rafConstraints;
  std::vector<Ref<EndlessBattlePath>> _pathList;
  Ref<Transform> _nextSegmentPos;
  Ref<Transform> _lookAtTarget;
  std::vector<Ref<EnemySpawnRayWall>> _listEnemySpawnRayWall;
  std::vector<Ref<Transform>> _pathListTransform;
  std::vector<Ref<Human>> _targethumanList;
  std::function<void()> _onCliearCallback;
  std::unique_ptr<CallbackList<>> _onInitialize;
  bool _isInitialize = false;
  bool _isClear = false;
  float _pathLength = -1;
  bool _isDestroyWait = false;
  InitializerBase _initializer;
  bool _reportedMissingEnemy = false;
};

}  // namespace wf
