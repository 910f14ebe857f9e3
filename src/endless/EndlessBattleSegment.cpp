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

namespace wf {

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
  _isInitialize = true;
  _targethumanList.clear();

  for (size_t i = 0; i < _targethumanhubList.size(); ++i) {
    HumanHub* hub = _targethumanhubList[i].Get();
    if (!hub) continue;
    hub->Initialize(static_cast<int>(i));
    Human* human = hub->GetActiveHuman();
    if (!human) continue;
    human->InitMaxHp(GetHumanHp(segmentNo));
    human->Initialize();
    _targethumanList.push_back(Ref<Human>(human));
    if (Rigidbody* from = _rafConstraints.Get())
      if (Rigidbody* body = human->GetRigidbody()) body->SetConstraints(from->constraints());
  }
  for (size_t i = 0; i < _HumanHandyList.size(); ++i) HoldHandy(i);

  const int gimmickKill = SaveDataManager::Store().GetInt("Gimmick_Kill", 1);
  GameDataManager::SetGimmickKill(_isGimmickKill && gimmickKill == 1);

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

// The held object goes into enemy i's right hand and drops when its holder breaks.
void EndlessBattleSegment::HoldHandy(size_t i) {
  CatchableObj* prop = _HumanHandyList[i].Get();
  if (!prop || i >= _targethumanList.size()) return;
  Human* human = _targethumanList[i].Get();
  if (!human) return;
  Transform& t = prop->transform();
  const glm::vec3 pos = t.localPosition();
  const glm::vec3 euler = t.localEulerAngles();
  if (HumanChild* hand = human->GetParts(HumanParts::handR)) t.SetParent(&hand->transform());
  Ref<CatchableObj> propRef(prop);
  human->AddOnBreakCallback(this, [this, propRef] {
    CatchableObj* p = propRef.Get();
    if (!p) return;
    p->transform().SetParent(&transform());
    Rigidbody* body = p->GetRigidbody() ? p->GetRigidbody() : p->GetComponent<Rigidbody>();
    if (body) {
      body->SetUseGravity(true);
      body->SetIsKinematic(false);
    }
  });
  t.SetLocalPosition(pos);
  t.SetLocalEulerAngles(euler);
}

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

Human* EndlessBattleSegment::GetHuman(int index) {
  if (index < 0 || index >= static_cast<int>(_targethumanList.size())) return nullptr;
  return _targethumanList[static_cast<size_t>(index)].Get();
}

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
