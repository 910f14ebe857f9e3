// WaypointPath: a smooth curve (centripetal Catmull-Rom) through an ordered array of way-points,
// each a position and a roll angle in the path object's local space. Owns the way-points and a
// cached distance table (arc length per sample) that is rebuilt when the points change.
#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Reflection.h"

namespace wf {

struct Waypoint {
  glm::vec3 position{0.0f};  // in the path object's local space
  float roll = 0;            // degrees about the path direction
  static void Describe(StructFields<Waypoint>& f);
};

class WaypointPath final : public Component {
  WF_COMPONENT(WaypointPath)
 public:
  static constexpr int SAMPLES_PER_SEGMENT = 32;

  const std::vector<Waypoint>& waypoints() const { return _waypoints; }
  size_t waypointCount() const { return _waypoints.size(); }
  void SetWaypoint(size_t i, const Waypoint& w);
  void SetWaypoints(std::vector<Waypoint> w);
  bool looped() const { return _looped; }
  void SetLooped(bool on);

  // Marks the distance table stale: the next length or evaluation measures afresh.
  void InvalidateDistanceCache() { _tableValid = false; }
  // Length in world units (the object's scale included).
  float length() const;
  // World position and orientation (forward along the path, up turned by the roll) at a
  // distance from the start, clamped to the path (wrapped when looped).
  glm::vec3 EvaluatePosition(float distance) const;
  glm::quat EvaluateOrientation(float distance) const;
  glm::vec3 EvaluateTangent(float distance) const;

 private:
  // Curve parameter t in [0, segments] for a distance along the path.
  float DistanceToParameter(float distance) const;
  glm::vec3 LocalPoint(float t) const;
  float RollAt(float t) const;
  void BuildTable() const;
  int SegmentCount() const;

  std::vector<Waypoint> _waypoints;
  bool _looped = false;
  mutable std::vector<float> _table;  // world arc length at sample i (t = i / SAMPLES_PER_SEGMENT)
  mutable bool _tableValid = false;
  mutable glm::mat4 _tableMatrix{0.0f};  // the object's matrix the table was measured with
};

}  // namespace wf
