/*
 * Carries an object along a path: Update adds speed times frame time to a stored distance, and
 * Place brings that distance into range and poses the object from it. Start, SetPath and
 * SetPosition go through Place too.
 */
#include "platform/paths/PathCart.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/World.h"

namespace wf {

void PathCart::Describe(ComponentFields<PathCart>& f) {
  f.Field("path", &PathCart::_path).Field("speed", &PathCart::_speed).Field("position", &PathCart::_position);
}
WF_REGISTER_COMPONENT(PathCart)

void PathCart::SetPath(WaypointPath* p) {
  _path = p;
  Place();
}

void PathCart::SetPosition(float distance) {
  _position = distance;
  Place();
}

void PathCart::Start() { Place(); }

void PathCart::Update() {
  WaypointPath* p = _path.Get();
  if (!p) return;
  _position += _speed * world().time().deltaTime;
  Place();
}

void PathCart::Place() {
  WaypointPath* p = _path.Get();
  if (!p || p->waypointCount() == 0) return;
  const float len = p->length();
  if (p->looped() && len > 0) {
    // fmod keeps the sign, so on a loop of length 10 a position of -3 stays -3 until the next line
    // makes it 7.
    _position = std::fmod(_position, len);
    if (_position < 0) _position += len;
  } else {
    _position = std::clamp(_position, 0.0f, len);  // stops at the ends
  }
  transform().SetPositionAndRotation(p->EvaluatePosition(_position), p->EvaluateOrientation(_position));
}

}  // namespace wf
