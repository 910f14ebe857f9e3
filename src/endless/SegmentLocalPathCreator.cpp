/*
 * Waits for a segment or another initialiser to announce itself, then copies a run of point
 * positions into a WaypointPath once. Awake subscribes, Initialize does the build, and the two
 * conversion methods turn transforms into raised way-points. Positions are sampled at build time,
 * so points that move afterwards leave the path unchanged.
 */
#include "endless/SegmentLocalPathCreator.h"

#include <algorithm>

#include "endless/EndlessBattleSegment.h"
#include "platform/log/Log.h"

namespace wf {

void SegmentLocalPathCreator::Describe(ComponentFields<SegmentLocalPathCreator>& f) {
  f.Field("_movePath", &SegmentLocalPathCreator::_movePath);
  f.Field("_iInitializer", &SegmentLocalPathCreator::_iInitializer);
  f.Field("_segment", &SegmentLocalPathCreator::_segment);
  f.Field("_refPathMin", &SegmentLocalPathCreator::_refPathMin);
  f.Field("_refPathMax", &SegmentLocalPathCreator::_refPathMax);
  f.Field("_pathListTrransform", &SegmentLocalPathCreator::_pathListTrransform);
  f.Field("_isReverth", &SegmentLocalPathCreator::_isReverth);
  f.Field("_useSegmentPath", &SegmentLocalPathCreator::_useSegmentPath);
  f.Field("_shiftPosY", &SegmentLocalPathCreator::_shiftPosY);
}
WF_REGISTER_COMPONENT(SegmentLocalPathCreator)

void SegmentLocalPathCreator::Awake() {
  // The segment wins when both sources are set; the initialiser is then never subscribed to.
  if (EndlessBattleSegment* segment = _segment.Get()) {
    segment->AddOnInitialize(this, [this] { Initialize(); });
  } else if (IInitializer* init = _iInitializer.Value()) {
    init->AddOnInitialize(this, [this] { Initialize(); });
  } else {
    Log::Error("SegmentLocalPathCreator: neither _segment nor _iInitializer is set on " + gameObject().name());
  }
}

std::vector<Ref<Transform>> SegmentLocalPathCreator::GetPathListTransform() const {
  // The hand-made list is returned as it stands: the range and the reversal apply to segment
  // points alone.
  if (!_useSegmentPath) return _pathListTrransform;
  std::vector<Ref<Transform>> points;
  const EndlessBattleSegment* segment = _segment.Get();
  if (!segment) return points;
  const auto& all = segment->GetPathListTransform();
  const int count = static_cast<int>(all.size());
  int max = _refPathMax;
  // Zero or less counts back from the end, and the upper bound is exclusive. With 10 points, -1
  // gives 9 and so indices 0 to 8, while 0 gives all 10. A result still below zero yields an empty
  // list.
  if (max <= 0) max += count;
  const int from = std::max(0, _refPathMin);
  max = std::min(max, count);
  for (int i = from; i < max; ++i) points.push_back(all[static_cast<size_t>(i)]);
  if (_isReverth) std::reverse(points.begin(), points.end());
  return points;
}

Waypoint SegmentLocalPathCreator::CreateWaypointToTransform(const Transform& point) const {
  Waypoint w;
  w.position = point.position() + glm::vec3(0.0f, _shiftPosY, 0.0f);
  w.roll = 0;
  return w;
}

std::vector<Waypoint> SegmentLocalPathCreator::CreateWaypointToTransform(
    const std::vector<Ref<Transform>>& points) const {
  std::vector<Waypoint> out;
  out.reserve(points.size());
  // Empty references are skipped, so the result can be shorter than the input and indices need not
  // match.
  for (const Ref<Transform>& t : points)
    if (const Transform* p = t.Get()) out.push_back(CreateWaypointToTransform(*p));
  return out;
}

void SegmentLocalPathCreator::Initialize() {
  if (_isInit) return;
  // Set before the build, so a missing _movePath still uses up the one attempt.
  _isInit = true;
  // Must come before the reset below: a point parented under this object would move with it.
  _wayPointList = CreateWaypointToTransform(GetPathListTransform());
  if (WaypointPath* path = _movePath.Get()) {
    path->SetWaypoints(_wayPointList);
    path->InvalidateDistanceCache();
  } else {
    Log::Error("SegmentLocalPathCreator: _movePath is not set on " + gameObject().name());
  }
  // The way-points are world positions: the creator's object must not move them.
  transform().SetPosition(glm::vec3(0.0f));
  transform().SetEulerAngles(glm::vec3(0.0f));
}

}  // namespace wf
