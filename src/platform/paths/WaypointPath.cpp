/*
 * Runs a smooth curve through way-points and evaluates it by distance travelled rather than by
 * curve parameter. BuildTable samples the curve in world space and sums the steps,
 * DistanceToParameter searches those sums, and LocalPoint and RollAt work from the parameter it
 * finds. The const queries build the table when they need it; the setters only mark it stale.
 */
#include "platform/paths/WaypointPath.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace wf {

void Waypoint::Describe(StructFields<Waypoint>& f) {
  f.Field("position", &Waypoint::position).Field("roll", &Waypoint::roll);
}

void WaypointPath::Describe(ComponentFields<WaypointPath>& f) {
  f.Field("waypoints", &WaypointPath::_waypoints).Field("looped", &WaypointPath::_looped);
}
WF_REGISTER_COMPONENT(WaypointPath)

void WaypointPath::SetWaypoint(size_t i, const Waypoint& w) {
  if (i >= _waypoints.size()) return;
  _waypoints[i] = w;
  _tableValid = false;
}

void WaypointPath::SetWaypoints(std::vector<Waypoint> w) {
  _waypoints = std::move(w);
  _tableValid = false;
}

void WaypointPath::SetLooped(bool on) {
  _looped = on;
  _tableValid = false;
}

// A loop has one segment more, from the last way-point back to the first: 4 points give 4 segments
// looped and 3 open.
int WaypointPath::SegmentCount() const {
  const int n = static_cast<int>(_waypoints.size());
  if (n < 2) return 0;
  return _looped ? n : n - 1;
}

namespace {
// Centripetal Catmull-Rom (alpha 0.5): no cusps or loops between close way-points, and
// collinear way-points give a straight, monotonic curve.
glm::vec3 CentripetalPoint(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2, const glm::vec3& p3,
                           float u) {
  auto knot = [](float ti, const glm::vec3& a, const glm::vec3& b) {
    // The floor stands in for a zero distance when two way-points coincide; equal knots would make
    // lerp divide by zero.
    return ti + std::max(std::sqrt(glm::length(b - a)), 1e-4f);
  };
  const float t0 = 0, t1 = knot(t0, p0, p1), t2 = knot(t1, p1, p2), t3 = knot(t2, p2, p3);
  // u covers the middle span only: 0 gives p1 and 1 gives p2, while p0 and p3 just shape the bend.
  const float t = t1 + (t2 - t1) * u;
  auto lerp = [](const glm::vec3& a, const glm::vec3& b, float ta, float tb, float tt) {
    return a * ((tb - tt) / (tb - ta)) + b * ((tt - ta) / (tb - ta));
  };
  const glm::vec3 a1 = lerp(p0, p1, t0, t1, t), a2 = lerp(p1, p2, t1, t2, t), a3 = lerp(p2, p3, t2, t3, t);
  const glm::vec3 b1 = lerp(a1, a2, t0, t2, t), b2 = lerp(a2, a3, t1, t3, t);
  return lerp(b1, b2, t1, t2, t);
}
}  // namespace

glm::vec3 WaypointPath::LocalPoint(float t) const {
  const int n = static_cast<int>(_waypoints.size());
  if (n == 0) return glm::vec3(0.0f);
  if (n == 1) return _waypoints[0].position;
  const int segs = SegmentCount();
  t = std::clamp(t, 0.0f, static_cast<float>(segs));
  // At the very end t equals segs, so the index is held to the last segment: with 3 segments, t =
  // 3 gives i = 2 and u = 1.
  int i = std::min(static_cast<int>(t), segs - 1);
  const float u = t - static_cast<float>(i);
  auto at = [&](int k) -> glm::vec3 {
    // % keeps the sign, so n is added before the second one: k = -1 becomes n - 1.
    if (_looped) return _waypoints[static_cast<size_t>(((k % n) + n) % n)].position;
    if (k < 0) return 2.0f * _waypoints[0].position - _waypoints[1].position;  // straight run-in
    if (k >= n)
      return 2.0f * _waypoints[static_cast<size_t>(n - 1)].position -
             _waypoints[static_cast<size_t>(n - 2)].position;
    return _waypoints[static_cast<size_t>(k)].position;
  };
  return CentripetalPoint(at(i - 1), at(i), at(i + 1), at(i + 2), u);
}

float WaypointPath::RollAt(float t) const {
  const int n = static_cast<int>(_waypoints.size());
  if (n == 0) return 0;
  const int segs = SegmentCount();
  // A lone way-point has no segments, looped or not, so its roll holds everywhere.
  if (segs == 0) return _waypoints[0].roll;
  t = std::clamp(t, 0.0f, static_cast<float>(segs));
  const int i = std::min(static_cast<int>(t), segs - 1);
  const float u = t - static_cast<float>(i);
  const float a = _waypoints[static_cast<size_t>(i)].roll;
  // % n leads from the last way-point to the first on a loop. Rolls blend as plain numbers, so
  // halfway from 350 to 10 is 180.
  const float b = _waypoints[static_cast<size_t>((i + 1) % n)].roll;
  return a + (b - a) * u;
}

void WaypointPath::BuildTable() const {
  const glm::mat4 m = transform().localToWorldMatrix();
  // The matrix is compared as well, since scaling the object changes world lengths without any
  // setter here being called.
  if (_tableValid && m == _tableMatrix) return;
  _tableMatrix = m;
  const int samples = SegmentCount() * SAMPLES_PER_SEGMENT;
  // Entry 0 is the start, at length 0. With no segments it is the only entry, and length() returns
  // 0.
  _table.assign(static_cast<size_t>(samples) + 1, 0.0f);
  glm::vec3 prev = glm::vec3(m * glm::vec4(LocalPoint(0), 1));
  for (int s = 1; s <= samples; ++s) {
    const glm::vec3 p = glm::vec3(m * glm::vec4(LocalPoint(static_cast<float>(s) / SAMPLES_PER_SEGMENT), 1));
    _table[static_cast<size_t>(s)] = _table[static_cast<size_t>(s - 1)] + glm::length(p - prev);
    prev = p;
  }
  _tableValid = true;
}

float WaypointPath::length() const {
  BuildTable();
  return _table.empty() ? 0.0f : _table.back();
}

float WaypointPath::DistanceToParameter(float distance) const {
  BuildTable();
  if (_table.size() < 2) return 0;
  const float total = _table.back();
  if (_looped && total > 0) {
    distance = std::fmod(distance, total);
    if (distance < 0) distance += total;
  }
  distance = std::clamp(distance, 0.0f, total);
  // Finds the first entry beyond the distance, so it and the one before bracket it. With entries
  // 0, 2, 4 and distance 3, hi is 2, lo is 1 and f is 0.5, giving 1.5 / SAMPLES_PER_SEGMENT.
  auto it = std::upper_bound(_table.begin(), _table.end(), distance);
  size_t hi = static_cast<size_t>(it - _table.begin());
  // No entry lies beyond the full length, so the answer is the last sample, where t equals the
  // segment count.
  if (hi >= _table.size()) return static_cast<float>(_table.size() - 1) / SAMPLES_PER_SEGMENT;
  if (hi == 0) return 0;
  const size_t lo = hi - 1;
  const float span = _table[hi] - _table[lo];
  const float f = span > 0 ? (distance - _table[lo]) / span : 0.0f;
  return (static_cast<float>(lo) + f) / SAMPLES_PER_SEGMENT;
}

glm::vec3 WaypointPath::EvaluatePosition(float distance) const {
  return transform().TransformPoint(LocalPoint(DistanceToParameter(distance)));
}

glm::vec3 WaypointPath::EvaluateTangent(float distance) const {
  const float t = DistanceToParameter(distance);
  const float segs = static_cast<float>(SegmentCount());
  // Half a table step to each side. At either end of the parameter range, looped or not, the
  // clamps below leave a one-sided difference.
  const float h = 0.5f / SAMPLES_PER_SEGMENT;
  const float a = std::max(t - h, 0.0f), b = std::min(t + h, segs);
  glm::vec3 d = transform().TransformDirection(LocalPoint(b) - LocalPoint(a));
  const float len = glm::length(d);
  // Points that coincide give no direction, so the object's forward replaces a division by almost
  // zero.
  return len > 1e-6f ? d / len : transform().forward();
}

glm::quat WaypointPath::EvaluateOrientation(float distance) const {
  const glm::vec3 fwd = EvaluateTangent(distance);
  glm::vec3 up = transform().up();
  // The look rotation needs an up that is not parallel to fwd, so a path running along the
  // object's up axis uses its forward instead.
  if (std::abs(glm::dot(fwd, up)) > 0.9999f) up = transform().forward();
  const glm::quat look = glm::quatLookAtLH(fwd, up);
  const float roll = RollAt(DistanceToParameter(distance));
  // Multiplied from the left, the roll turns the finished look rotation about the world-space path
  // direction.
  return glm::angleAxis(glm::radians(roll), fwd) * look;
}

}  // namespace wf
