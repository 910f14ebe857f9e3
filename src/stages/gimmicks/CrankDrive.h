// CrankDrive: the crank-floor mechanism shared by the crank gimmick and the stages with a crank
// floor of their own. A roller turns for ever; a point on it carries the floor round (or, along
// x only, back and forth) at the floor's own height while the crank arm follows the point. An
// enemy can ride the floor until the web catches it. Held by value in its owner, which describes
// the fields and keeps the roller's tween.
#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "platform/scene/Reflection.h"
#include "platform/tween/TweenHandle.h"

namespace wf {

class Behaviour;
class Human;
class Object;
class Transform;
class TweenScheduler;

class CrankDrive {
 public:
  template <class T>
  static void Describe(ComponentFields<T>& f, CrankDrive T::*part) {
    f.RequiredField("_moveFloor", part, &CrankDrive::_moveFloor)
        .Field("_moveX", part, &CrankDrive::_moveX)
        .Field("_duration", part, &CrankDrive::_duration)
        .RequiredField("_roller", part, &CrankDrive::_roller)
        .Field("_crank", part, &CrankDrive::_crank)
        .Field("_crankLook", part, &CrankDrive::_crankLook)
        .RequiredField("_floorPos", part, &CrankDrive::_floorPos);
  }

  // Puts the floor at world x = -_moveX and takes its height. With the floor, the roller or the
  // floor point missing it writes one line naming `kind`, the object and the field, and is false.
  bool Start(const Behaviour& owner, const char* kind);
  // One full turn of `roller` about its local z axis (`degrees` +-360 sets the way) over
  // 2 x _duration, linear, looping for ever.
  TweenHandle TurnRoller(TweenScheduler& tweens, const Ref<Transform>& roller, float degrees) const;
  // The crank follows its look point; the floor follows the floor point at its own height, on x
  // and (with followZ) z.
  void Step(bool followZ);
  // The rider becomes a child of the floor, keeping its pose, and goes back under `home` when the
  // web catches it (and, with homeOnBreak, when it breaks).
  void Ride(Object& owner, Human& rider, Transform* home, bool homeOnBreak) const;

  bool IsStarted() const { return _isStarted; }

  // Configuration (level data).
  Ref<Transform> _moveFloor;
  float _moveX = 1;
  float _duration = 1;  // half a turn of the roller
  Ref<Transform> _roller, _crank, _crankLook, _floorPos;

  float _moveFloorPosY = 0;           // the floor's height
  glm::vec3 _moveFloorBasePos{0.0f};  // the floor's last position

 private:
  bool _isStarted = false;
};

}  // namespace wf
