// SegmentLocalPathCreator: turns a stretch of a segment's path points (or its own list of points)
// into the way-points of a second path, for things that move inside the segment. Builds once,
// when the segment (or the initialiser it names) initialises. Owns the last built list.
#pragma once
#include <vector>

#include "foundation/IInitializer.h"
#include "foundation/InterfaceReference.h"
#include "platform/paths/WaypointPath.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Reflection.h"

namespace wf {

class EndlessBattleSegment;

class SegmentLocalPathCreator : public Behaviour {
  WF_COMPONENT(SegmentLocalPathCreator)

 public:
  // Builds the local path once.
  void Initialize();
  // The points the path is made of, in path order.
  std::vector<Ref<Transform>> GetPathListTransform() const;
  std::vector<Waypoint> CreateWaypointToTransform(const std::vector<Ref<Transform>>& points) const;
  Waypoint CreateWaypointToTransform(const Transform& point) const;
  const std::vector<Waypoint>& wayPointList() const { return _wayPointList; }
  bool IsInit() const { return _isInit; }

 protected:
  void Awake() override;

 private:
  Ref<WaypointPath> _movePath;
  InterfaceReference<IInitializer> _iInitializer;
  Ref<EndlessBattleSegment> _segment;
  int _refPathMin = 0;
  int _refPathMax = -1;
  std::vector<Ref<Transform>> _pathListTrransform;
  bool _isReverth = false;
  bool _useSegmentPath = true;
  float _shiftPosY = 0;
  std::vector<Waypoint> _wayPointList;
  bool _isInit = false;
};

}  // namespace wf
