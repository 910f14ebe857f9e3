// EndlessBattleSubManager: the run manager of the endless stage. Clones segment templates in list
// order (cyclically) ahead of the player, feeds their path points into the player's way-point
// path, deletes segments behind, and sets the rig's state and look as it passes path points or
// wins a fight. Owns the live segment list and the working copy of the path's way-points.
#pragma once
#include <functional>
#include <set>
#include <vector>

#include "endless/EndlessBattlePath.h"
#include "endless/EndlessBattleSegment.h"
#include "endless/EndlessBattleTypes.h"
#include "platform/paths/WaypointPath.h"
#include "platform/scene/Assets.h"
#include "platform/scene/Reflection.h"
#include "platform/scene/Routine.h"
#include "stages/StageSubManager.h"

namespace wf {

class EndlessBattleSegment;
class EndlessBattlePath;
class Player;
class Collider;

class EndlessBattleSubManager : public StageSubManager {
  WF_COMPONENT(EndlessBattleSubManager)

 public:
  // Set-up stops adding segments once it has made this many and the path is long enough.
  static constexpr int MIN_INIT_SEGMENTS = 3;
  static constexpr int MAX_INIT_SEGMENTS = 10;
  static constexpr float INIT_PATH_LENGTH = 60.0f;
  static constexpr size_t INIT_PATH_POINTS = 9;
  // A segment is deleted once more than this many path points lie between it and the player.
  static constexpr int UPDATE_SEGMENT_PATH_NUM = 4;

  EndlessBattleSegment* InstantiateSegment();
  Routine InstantiateSegmentCoriutine();
  void IndexNext();
  std::vector<Waypoint> CreateWaypointToTransform(const std::vector<Ref<Transform>>& points) const;
  Waypoint CreateWaypointToTransform(const Transform& point) const;
  float GetSubPathLength();
  bool JudgeUpdateSegment() const;
  void SetCurrentSegment(EndlessBattleSegment* segment);
  void DeleteSegment();
  bool IsClear();
  Transform* NextLook(EndlessBattleSegment* segment);
  std::function<void(Collider&)> OnEnterPass(EndlessBattleSegment* segment, EndlessBattlePath* path, int index);

  // ---- reads for the dump, the bot and tests
  const std::vector<Ref<EndlessBattleSegment>>& segmentList() const { return _segmentList; }
  EndlessBattleSegment* currentSegment() const { return _currentSegment.Get(); }
  EndlessBattlePath* lastThroughPath() const { return _lastThroughPath.Get(); }
  WaypointPath* playerMovePath() const { return _playerMovePath.Get(); }
  int laps() const { return _laps; }
  int newSegmentNo() const { return _newSegmentNo; }
  int instanceSegmentIndex() const { return _instanceSegmentIndex; }
  size_t templateCount() const { return _stagePrefabs.size(); }
  bool newPath() const { return _newPath; }
  wf::ClearLook carrentClearLook() const { return _carrentClearLook; }
  // Segments created since the process started (the benchmark counts creation frames).
  static int CreatedSegmentCount() { return _createdSegmentCount; }
  // The last endless stage set up could not run (no usable templates): the mode is not offered
  // again in this process, since the templates are asset data. Cleared by a set-up that works.
  static bool IsUnavailable() { return _unavailable; }
  static void ResetForTests() { _unavailable = false; }

 protected:
  void InitializeUnique() override;
  void UpdateUnique() override;

 private:
  void FollowGround();
  void OnClearPath();
  void ApplyLook(wf::EnterLook look, EndlessBattlePath* path);
  bool CheckTemplates();
  void WritePath();

  std::vector<AssetRef<Prefab>> _stagePrefabs;
  Ref<GameObject> _ground;
  Ref<Transform> _segmentCreateHead;
  Ref<WaypointPath> _playerMovePath;
  std::vector<Ref<EndlessBattleSegment>> _segmentList;
  int _instanceSegmentIndex = 0;
  int _newSegmentNo = 0;
  Ref<Player> _player;
  std::vector<Waypoint> _wayPointList;
  float _beforePathLength = 0;
  int _initPathNum = 0;
  bool _firstUpdateSegment = false;
  Ref<EndlessBattleSegment> _currentSegment;
  int _laps = 0;
  wf::ClearLook _carrentClearLook = wf::ClearLook::none;
  bool _newPath = true;
  Ref<Transform> _clearLookPos;
  bool _isWaitCreateNewSegment = true;
  Ref<EndlessBattlePath> _lastThroughPath;
  int _currentSegmentIndex = 0;
  bool _runnable = false;

  static inline int _createdSegmentCount = 0;
  static inline bool _unavailable = false;
  bool _returnToMain = false;
  std::set<int> _reportedTemplates;
};

}  // namespace wf
