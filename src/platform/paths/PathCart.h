// PathCart: moves its object along a WaypointPath at a speed (world units per second, may change
// every frame) and turns it along the path. Its position is a distance along the path; it stops
// at the end (wraps on a looped path). Disabled, the object stays where it is.
#pragma once
#include "platform/paths/WaypointPath.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Reflection.h"

namespace wf {

class PathCart final : public Behaviour {
  WF_COMPONENT(PathCart)
 public:
  WaypointPath* path() const { return _path.Get(); }
  void SetPath(WaypointPath* p);
  float speed() const { return _speed; }
  void SetSpeed(float s) { _speed = s; }
  float position() const { return _position; }
  // Places the cart (and its object) at once.
  void SetPosition(float distance);

  void Start() override;
  void Update() override;

 private:
  void Place();
  Ref<WaypointPath> _path;
  float _speed = 0;
  float _position = 0;
};

}  // namespace wf
