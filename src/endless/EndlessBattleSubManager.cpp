/*
 * Works as a loop between set-up, trigger callbacks and update. InitializeUnique writes the
 * starting waypoints and clones the first segments; the callbacks made by OnEnterPass then mark
 * the current segment, set the rig's state and look, and drop the oldest segment; UpdateUnique
 * settles won fights and clones a replacement. After set-up, path changes go to _wayPointList
 * first, WritePath copies it to the path, and GetSubPathLength must then be read once so that the
 * next length difference is right. _newPath and _isWaitCreateNewSegment carry requests from the
 * callbacks to the update.
 */
#include "endless/EndlessBattleSubManager.h"

#include <algorithm>

#include "endless/EndlessBattlePath.h"
#include "endless/EndlessBattleSegment.h"
#include "endless/SegmentLapLook.h"
#include "foundation/GameDataManager.h"
#include "foundation/InGameMainEventManager.h"
#include "platform/log/Log.h"
#include "platform/paths/PathCart.h"
#include "platform/scene/World.h"
#include "stages/EnemySpawnRayWall.h"
#include "web/Player.h"

namespace wf {

void EndlessBattleSubManager::Describe(ComponentFields<EndlessBattleSubManager>& f) {
  f.Inherit<StageSubManager>();
  f.Field("_stagePrefabs", &EndlessBattleSubManager::_stagePrefabs);
  f.Field("_ground", &EndlessBattleSubManager::_ground);
  f.Field("_segmentCreateHead", &EndlessBattleSubManager::_segmentCreateHead);
  f.Field("_playerMovePath", &EndlessBattleSubManager::_playerMovePath);
}
WF_REGISTER_COMPONENT(EndlessBattleSubManager)

// A run needs templates that are segments and that each add at least one path point; anything
// else would leave the rig standing at the end of a path that never grows.
bool EndlessBattleSubManager::CheckTemplates() {
  const std::string where = "EndlessBattleSubManager on " + gameObject().name();
  if (_stagePrefabs.empty()) {
    Log::Error(where + ": _stagePrefabs is empty; the endless run cannot start");
    return false;
  }
  if (!_playerMovePath || !_segmentCreateHead) {
    Log::Error(where + ": _playerMovePath or _segmentCreateHead is not set");
    return false;
  }
  for (size_t i = 0; i < _stagePrefabs.size(); ++i) {
    if (!_stagePrefabs[i]) {
      Log::Error(where + ": _stagePrefabs[" + std::to_string(i) + "] names no template");
      return false;
    }
  }
  return true;
}

void EndlessBattleSubManager::InitializeUnique() {
  _segmentList.clear();
  _player = Ref<Player>(GameDataManager::GetPlayer());
  Player* player = _player.Get();
  WaypointPath* path = _playerMovePath.Get();
  if (!CheckTemplates() || !player || !path) {
    if (!player) Log::Error("EndlessBattleSubManager: no player rig in the scene");
    // Back to the stages on the next step (not inside the stage load that runs this set-up).
    _unavailable = true;
    _returnToMain = true;
    return;
  }
  _unavailable = false;
  // Our cart places the rig at once when it gets a path: read where the rig stands first.
  const glm::vec3 rigPos = player->transform().position();
  if (PathCart* cart = player->GetMovePath()) cart->SetPath(path);

  std::vector<Waypoint> points = path->waypoints();
  // Point 0 is overwritten with the rig's position below, so the list needs at least one entry.
  if (points.empty()) points.push_back(Waypoint{});
  points[0] = Waypoint{rigPos, 0};
  // Counted for the first DeleteSegment, which drops these starting points along with the oldest
  // segment's.
  _initPathNum = static_cast<int>(points.size());
  for (int i = 1; i < _initPathNum; ++i) points[static_cast<size_t>(i)].position += player->GetInitPos();
  path->SetWaypoints(points);
  _wayPointList = points;
  _beforePathLength = path->length();
  // InstantiateSegment returns null while this is false, so it has to be set before the loop.
  _runnable = true;

  // Makes at least 3 segments, then more until the path is longer than 60 with 9 or more
  // waypoints, or 10 exist; a failed clone ends the loop. With 2 starting points and 2 per
  // segment, 3 segments give 8 waypoints, so a fourth follows even on a path of length 80.
  for (int i = 0; i < MAX_INIT_SEGMENTS; ++i) {
    if (i >= MIN_INIT_SEGMENTS && path->length() > INIT_PATH_LENGTH && path->waypointCount() >= INIT_PATH_POINTS)
      break;
    if (!InstantiateSegment()) break;
  }
  _currentSegmentIndex = 0;
  // The run starts with the first live segment as the current one.
  _currentSegment = _segmentList.empty() ? Ref<EndlessBattleSegment>() : _segmentList[0];
  if (PathCart* cart = player->GetMovePath()) cart->SetPosition(0);
}

void EndlessBattleSubManager::WritePath() {
  if (WaypointPath* path = _playerMovePath.Get()) path->SetWaypoints(_wayPointList);
}

EndlessBattleSegment* EndlessBattleSubManager::InstantiateSegment() {
  WaypointPath* path = _playerMovePath.Get();
  Transform* head = _segmentCreateHead.Get();
  Player* player = _player.Get();
  if (!_runnable || !path || !head || !player) return nullptr;
  path->InvalidateDistanceCache();

  const AssetRef<Prefab>& prefab = _stagePrefabs[static_cast<size_t>(_instanceSegmentIndex)];
  GameObject* obj = world().Instantiate(*prefab, &transform());
  EndlessBattleSegment* segment = obj ? obj->GetComponent<EndlessBattleSegment>() : nullptr;
  if (!segment) {
    Log::Error("EndlessBattleSubManager: segment template \"" + prefab.name() +
               "\" has no EndlessBattleSegment at its root");
    if (obj) world().Destroy(obj);
    // Stops every later clone too, as the index would stay on this same template.
    _runnable = false;
    return nullptr;
  }
  // A faulty template is reported once, not at every clone of it.
  if (_reportedTemplates.insert(_instanceSegmentIndex).second)
    for (const std::string& problem : segment->CheckTemplate())
      Log::Error("EndlessBattleSubManager: template \"" + prefab.name() + "\", " + problem);
  // Placed at the head before the path points are read, because their positions become waypoints
  // as they stand.
  obj->transform().SetPosition(head->position());
  obj->transform().SetEulerAngles(head->eulerAngles());

  segment->Initialize(_newSegmentNo);
  std::vector<SegmentLapLook*> looks;
  obj->GetComponentsInChildren(looks, true);
  // Uses _laps before IndexNext can raise it, so the last template of a lap is still dressed for
  // that lap.
  for (SegmentLapLook* look : looks) look->Apply(_laps);
  IndexNext();
  ++_createdSegmentCount;

  for (const Waypoint& w : CreateWaypointToTransform(segment->GetPathListTransform())) _wayPointList.push_back(w);
  WritePath();
  // The growth of the path is this segment's length, including the link from the previous last
  // waypoint: 50 growing to 68 stores 18.
  segment->SetPathLength(GetSubPathLength());

  // Moves the head to this segment's end, where the next clone will start; without a next position
  // the head stays and the next clone lands on this one.
  if (Transform* next = segment->GetNextSegmentPos()) {
    head->SetEulerAngles(next->eulerAngles());
    head->SetPosition(next->position());
  }

  obj->SetName(obj->name() + "_" + std::to_string(_laps));
  const auto& paths = segment->GetPathList();
  for (size_t i = 0; i < paths.size(); ++i) {
    EndlessBattlePath* p = paths[i].Get();
    if (!p) continue;
    p->gameObject().SetName(obj->name() + "_" + std::to_string(i));
    p->AddCallbackOnTriggerEnter(this, OnEnterPass(segment, p, static_cast<int>(i)));
  }
  _segmentList.push_back(Ref<EndlessBattleSegment>(segment));
  ++_newSegmentNo;
  return segment;
}

Routine EndlessBattleSubManager::InstantiateSegmentCoriutine() {
  InstantiateSegment();
  co_await NextFrame{};
}

// With 3 templates the index runs 0, 1, 2, 0 and _laps rises by one at the return to 0. The list
// must not be empty, which CheckTemplates ensures before a run.
void EndlessBattleSubManager::IndexNext() {
  _instanceSegmentIndex = (_instanceSegmentIndex + 1) % static_cast<int>(_stagePrefabs.size());
  if (_instanceSegmentIndex == 0) ++_laps;
}

Waypoint EndlessBattleSubManager::CreateWaypointToTransform(const Transform& point) const {
  const float y = _player ? _player->GetInitPos().y : 0.0f;
  return Waypoint{point.position() + glm::vec3(0.0f, y, 0.0f), 0};
}

// DeleteSegment later drops one waypoint per path list entry, so each entry has to yield exactly
// one here.
std::vector<Waypoint> EndlessBattleSubManager::CreateWaypointToTransform(
    const std::vector<Ref<Transform>>& points) const {
  std::vector<Waypoint> out;
  out.reserve(points.size());
  for (const Ref<Transform>& t : points)
    if (const Transform* p = t.Get()) out.push_back(CreateWaypointToTransform(*p));
  return out;
}

// Returns the change since the last call and takes the new length as the base, so calling it has
// an effect: a fall from 80 to 60 returns -20, and a second call returns 0.
float EndlessBattleSubManager::GetSubPathLength() {
  const float length = _playerMovePath ? _playerMovePath->length() : 0.0f;
  const float d = length - _beforePathLength;
  _beforePathLength = length;
  return d;
}

// Adds up the path points of the segments after the oldest, up to and including the current one.
// With 2 points each, a current segment at index 2 gives 4, which is not above 4, so false; at
// index 3 it gives 6, so true. A current segment at the front ends the search at sum 0, so it is
// kept.
bool EndlessBattleSubManager::JudgeUpdateSegment() const {
  int sum = 0;
  for (size_t i = 0; i < _segmentList.size(); ++i) {
    const EndlessBattleSegment* s = _segmentList[i].Get();
    if (i >= 1 && s) sum += static_cast<int>(s->GetPathList().size());
    if (sum > UPDATE_SEGMENT_PATH_NUM) return true;
    if (s == _currentSegment.Get()) return false;
  }
  return false;
}

void EndlessBattleSubManager::SetCurrentSegment(EndlessBattleSegment* segment) {
  _currentSegment = Ref<EndlessBattleSegment>(segment);
  auto it = std::find(_segmentList.begin(), _segmentList.end(), _currentSegment);
  _currentSegmentIndex = it == _segmentList.end() ? -1 : static_cast<int>(it - _segmentList.begin());
}

// Shortening the path at its start shifts the distances along it, so the cart goes back by the
// same amount to keep its place on the remaining stretch. If the length falls from 100 to 80, d is
// -20: a cart at 35 goes to 15 and 20 is added to the distance run.
void EndlessBattleSubManager::DeleteSegment() {
  WaypointPath* path = _playerMovePath.Get();
  if (!path || _segmentList.empty()) return;
  path->InvalidateDistanceCache();
  auto dropFront = [this](size_t n) {
    n = std::min(n, _wayPointList.size());
    _wayPointList.erase(_wayPointList.begin(), _wayPointList.begin() + static_cast<std::ptrdiff_t>(n));
  };
  // The starting points come before the first segment's in the list and go once, with the first
  // deletion.
  if (!_firstUpdateSegment) {
    dropFront(static_cast<size_t>(_initPathNum));
    _firstUpdateSegment = true;
  }
  EndlessBattleSegment* oldest = _segmentList.front().Get();
  if (oldest) dropFront(oldest->GetPathList().size());
  WritePath();

  const float d = GetSubPathLength();
  if (_player)
    if (PathCart* cart = _player->GetMovePath()) cart->SetPosition(cart->position() + d);
  GameDataManager::AddPlayerMoveLength(-d);

  if (oldest) {
    if (InGameMainEventManager* events = GameDataManager::InGameMainEvent())
      events->BeforeObjDestroy(oldest->transform(), oldest->gameObject().tag());
    oldest->DestroyWait();
  }
  _segmentList.erase(_segmentList.begin());
  if (_currentSegment) SetCurrentSegment(_currentSegment.Get());
}

// A last passed point that has its own condition decides alone; otherwise the whole current
// segment must be beaten. No current segment counts as clear.
bool EndlessBattleSubManager::IsClear() {
  EndlessBattlePath* last = _lastThroughPath.Get();
  if (last && last->IsRefPathClear()) return last->IsPathClear();
  EndlessBattleSegment* current = _currentSegment.Get();
  return current ? current->isAllKill() : true;
}

// The last live segment has no successor, so the target is null there, as for the front look.
Transform* EndlessBattleSubManager::NextLook(EndlessBattleSegment* segment) {
  Transform* target = nullptr;
  auto it = std::find(_segmentList.begin(), _segmentList.end(), Ref<EndlessBattleSegment>(segment));
  // A segment not in the live list looks at the first live one.
  auto next = it == _segmentList.end() ? _segmentList.begin() : it + 1;
  if (next != _segmentList.end())
    if (EndlessBattleSegment* s = next->Get()) target = s->GetLookAtTarget();
  if (_player) _player->SetLookAtTarget(target, false);
  return target;
}

void EndlessBattleSubManager::ApplyLook(wf::EnterLook look, EndlessBattlePath* path) {
  Player* player = _player.Get();
  if (!player) return;
  switch (look) {
    case wf::EnterLook::look:
      player->SetLookAtTarget(path ? path->GetLookPos() : nullptr, false);
      break;
    case wf::EnterLook::next:
      NextLook(_currentSegment.Get());
      break;
    case wf::EnterLook::front:
      player->SetLookAtTarget(nullptr, false);
      break;
    case wf::EnterLook::none:
      break;
  }
}

std::function<void(Collider&)> EndlessBattleSubManager::OnEnterPass(EndlessBattleSegment* segment,
                                                                    EndlessBattlePath* path, int index) {
  // The callback holds Refs rather than raw pointers, so a segment or point gone by the time the
  // trigger fires reads as null.
  Ref<EndlessBattleSegment> seg(segment);
  Ref<EndlessBattlePath> point(path);
  return [this, seg, point, index](Collider&) {
    EndlessBattlePath* p = point.Get();
    if (!p) return;
    SetCurrentSegment(seg.Get());
    EndlessBattleSegment* current = _currentSegment.Get();
    const bool allKill = current ? current->isAllKill() : true;
    Player* player = _player.Get();
    if (GameDataManager::GetGameState() == GameState::main && player) {
      switch (p->EnterPlayerState()) {
        case wf::EnterPlayerState::move:
          player->SetState(PlayerState::move);
          break;
        case wf::EnterPlayerState::battleStop:
          if (!allKill) player->SetState(PlayerState::battleStop);
          break;
        case wf::EnterPlayerState::battle:
          if (!allKill) player->SetState(PlayerState::battle);
          break;
        case wf::EnterPlayerState::none:
        case wf::EnterPlayerState::dash:
          break;
      }
      // Overrides the choice above: nothing is left to fight, so the rig moves on.
      if (allKill) player->SetState(PlayerState::move);
    }
    if (!allKill) ApplyLook(p->EnterLook(), p);
    _carrentClearLook = p->ClearLook();
    if (_carrentClearLook == wf::ClearLook::look) _clearLookPos = Ref<Transform>(p->GetLookPos());
    _newPath = true;
    // Tested only at a segment's first point, so one entry removes at most one old segment and
    // asks for one new one, which UpdateUnique makes.
    if (index == 0 && JudgeUpdateSegment()) {
      _isWaitCreateNewSegment = true;
      DeleteSegment();
    }
    _lastThroughPath = point;
  };
}

// Keeps the ground at height -10, 30 units ahead, turning only with the rig's yaw: a rig at (5, 2,
// 10) facing (0, 0, 1) puts it at (5, -10, 40).
void EndlessBattleSubManager::FollowGround() {
  GameObject* ground = _ground.Get();
  Player* player = _player.Get();
  if (!ground || !player) return;
  const glm::vec3 p = player->transform().position();
  const glm::vec3 f = player->transform().forward();
  Transform& g = ground->transform();
  g.SetPosition(glm::vec3(p.x + 30.0f * f.x, -10.0f, p.z + 30.0f * f.z));
  const glm::vec3 own = g.eulerAngles();
  g.SetEulerAngles(glm::vec3(own.x, player->transform().eulerAngles().y, own.z));
}

void EndlessBattleSubManager::OnClearPath() {
  Player* player = _player.Get();
  if (!player) return;
  EndlessBattlePath* last = _lastThroughPath.Get();
  player->SetState(last && last->IsClearDash() ? PlayerState::dash : PlayerState::move);
  switch (_carrentClearLook) {
    case wf::ClearLook::look:
      player->SetLookAtTarget(_clearLookPos.Get(), false);
      break;
    case wf::ClearLook::next:
      NextLook(_currentSegment.Get());
      break;
    case wf::ClearLook::front:
      player->SetLookAtTarget(nullptr, false);
      break;
    case wf::ClearLook::none:
      break;
  }
  if (EndlessBattleSegment* current = _currentSegment.Get())
    for (const Ref<EnemySpawnRayWall>& wall : current->ListEnemySpawnRayWall())
      if (EnemySpawnRayWall* w = wall.Get()) w->gameObject().SetActive(false);
  // Keeps this from running again until another point is passed.
  _newPath = false;
}

void EndlessBattleSubManager::UpdateUnique() {
  if (_returnToMain) {
    _returnToMain = false;
    if (GameDataManager::GetGameMode() == GameMode::endlessBattle)
      if (InGameMainEventManager* events = GameDataManager::InGameMainEvent())
        events->ChangeGameMode(GameMode::main);
    return;
  }
  FollowGround();
  if (EndlessBattleSegment* current = _currentSegment.Get()) {
    if (!current->IsInitialize()) current->Initialize(-1);
    if (GameDataManager::GetGameState() == GameState::main && IsClear() && _newPath) OnClearPath();
  }
  // The flag is true from the start, so the first update adds one segment beyond those of set-up.
  if (_isWaitCreateNewSegment && _runnable) {
    StartRoutine(InstantiateSegmentCoriutine());
    _isWaitCreateNewSegment = false;
  }
}

}  // namespace wf
