/*
 * Sets a cloned segment up once, then answers for its enemies until it is removed. Initialize
 * gathers the enemies from their groups, gives them their hit points, collects the path point
 * transforms and raises the set-up callbacks, so the enemy list and the transforms are empty
 * before it. From then on isAllKill judges the fight from the gathered list. Removal takes two
 * steps: DestroyWait sets a flag, and the next Update destroys the object.
 */
#include "endless/EndlessBattleSegment.h"

#include "bodies/CatchableObj.h"
#include "bodies/Human.h"
#include "bodies/HumanChild.h"
#include "bodies/HumanHub.h"
#include "endless/EndlessBattlePath.h"
#include "foundation/GameDataManager.h"
#include "foundation/SaveDataManager.h"
#include "platform/log/Log.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/World.h"
#include "platform/services/Services.h"
#include "platform/store/SettingsStore.h"
#include "stages/EnemySpawnRayWall.h"
#include "stages/StageTargets.h"

namespace wf {

// Lists only what a template sets; the gathered enemies, transforms, callbacks and flags are built
// at run time.
void EndlessBattleSegment::Describe(ComponentFields<EndlessBattleSegment>& f) {
  f.Field("_stageId", &EndlessBattleSegment::_stageId);
  f.Field("_isGimmickKill", &EndlessBattleSegment::_isGimmickKill);
  f.Field("_targethumanhubList", &EndlessBattleSegment::_targethumanhubList);
  f.Field("_HumanHandyList", &EndlessBattleSegment::_HumanHandyList);
  f.Field("_rafConstraints", &EndlessBattleSegment::_rafConstraints);
  f.Field("_pathList", &EndlessBattleSegment::_pathList);
  f.Field("_nextSegmentPos", &EndlessBattleSegment::_nextSegmentPos);
  f.Field("_lookAtTarget", &EndlessBattleSegment::_lookAtTarget);
  f.Field("_listEnemySpawnRayWall", &EndlessBattleSegment::_listEnemySpawnRayWall);
}
WF_REGISTER_COMPONENT(EndlessBattleSegment)

void EndlessBattleSegment::Awake() { _initializer.Init(this, this); }

void EndlessBattleSegment::Initialize(int segmentNo) {
  (void)segmentNo;
  if (_isInitialize) return;
  // Set before the work, so a handler below that calls Initialize again returns at once.
  _isInitialize = true;
  _targethumanList.clear();

  const int hp = GetHumanHp(segmentNo);
  _targethumanList = StageTargets::Gather(
      _targethumanhubList, _rafConstraints.Get(), [hp](Human& human) { human.InitMaxHp(hp); }, nullptr);
  // Needs the list Gather has just filled, so it has to come second.
  StageTargets::HoldProps(*this, _HumanHandyList, _targethumanList);

  const int gimmickKill = SaveDataManager::Store().GetInt("Gimmick_Kill", 1);
  // Needs both the template's flag and the saved setting, which counts as 1 when absent: flag true
  // with a saved 0 gives false.
  GameDataManager::SetGimmickKill(_isGimmickKill && gimmickKill == 1);

  // Null entries are skipped, so this list is shorter than _pathList when a template leaves one
  // unset.
  _pathListTransform.clear();
  for (const Ref<EndlessBattlePath>& path : _pathList)
    if (EndlessBattlePath* p = path.Get()) _pathListTransform.push_back(Ref<Transform>(&p->transform()));

  if (_onInitialize) {
    _onInitialize->Raise();
    _onInitialize->Clear();
  }
  _initializer.OnInitialize.Raise();
  _initializer.OnInitialize.Clear();
}

// True for an empty list. With one enemy broken, one hidden and one gone from the scene the result
// is also true; a single visible, unbroken one makes it false.
bool EndlessBattleSegment::isAllKill() {
  for (const Ref<Human>& ref : _targethumanList) {
    Human* human = ref.Get();
    if (!human) {
      // An enemy removed from the scene cannot hold the fight; report it once and look on.
      if (!_reportedMissingEnemy) {
        _reportedMissingEnemy = true;
        if (Services* s = world().GetSystem<Services>())
          s->crashReporter().RecordNonFatal("MissingReferenceException",
                                            "an enemy of segment " + gameObject().name() + " no longer exists",
                                            "EndlessBattleSegment.isAllKill");
      }
      continue;
    }
    if (human->IsVisible() && !human->IsBroken()) return false;
  }
  return true;
}

void EndlessBattleSegment::DestroyWait() {
  _isDestroyWait = true;
  for (const Ref<Human>& ref : _targethumanList)
    if (Human* human = ref.Get(); human && human->IsCatch()) human->DisableReady();
}

// Null means either a bad index or an enemy that no longer exists.
Human* EndlessBattleSegment::GetHuman(int index) {
  if (index < 0 || index >= static_cast<int>(_targethumanList.size())) return nullptr;
  return _targethumanList[static_cast<size_t>(index)].Get();
}

// Handlers have to be added before Initialize, which raises the list once and clears it; later
// ones are only stored.
void EndlessBattleSegment::AddOnInitialize(Object* owner, std::function<void()> handler) {
  if (!_onInitialize) _onInitialize = std::make_unique<CallbackList<>>();
  _onInitialize->Add(owner, std::move(handler));
}

void EndlessBattleSegment::SetPathLength(float length) {
  if (_pathLength == -1) _pathLength = length;
}

std::vector<std::string> EndlessBattleSegment::CheckTemplate() const {
  std::vector<std::string> problems;
  const std::string where = "segment " + gameObject().name();
  if (_pathList.empty()) problems.push_back(where + ": _pathList is empty (the run cannot pass it)");
  for (size_t i = 0; i < _pathList.size(); ++i) {
    const EndlessBattlePath* p = _pathList[i].Get();
    if (!p) {
      problems.push_back(where + ": _pathList[" + std::to_string(i) + "] names no path point");
      continue;
    }
    for (std::string& line : p->CheckReferences()) problems.push_back(where + ": " + line);
  }
  if (!_nextSegmentPos) problems.push_back(where + ": _nextSegmentPos is not set");
  if (_HumanHandyList.size() > _targethumanhubList.size())
    problems.push_back(where + ": _HumanHandyList is longer than _targethumanhubList");
  return problems;
}

void EndlessBattleSegment::Update() {
  if (!_isInitialize) return;
  // Tested before the clear check, so a segment marked for removal no longer raises its clear
  // callback.
  if (_isDestroyWait) {
    world().Destroy(&gameObject());
    return;
  }
  if (_targethumanList.empty() && !_isClear) {
    _isClear = true;
    if (_onCliearCallback) _onCliearCallback();
  }
}

}  // namespace wf
