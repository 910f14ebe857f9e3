/*
 * Moves a floor by copying the position of a crank-driven point, and lets an enemy ride on it.
 * Start must succeed before Step has any effect, because it records the floor's height and base
 * position that Step builds on.
 */
#include "stages/gimmicks/CrankDrive.h"

#include "bodies/Human.h"
#include "platform/scene/Behaviour.h"
#include "platform/tween/TweenScheduler.h"
#include "stages/gimmicks/GimmickSupport.h"

namespace wf {

bool CrankDrive::Start(const Behaviour& owner, const char* kind) {
  Transform* floor = _moveFloor.Get();
  if (!floor || !_roller || !_floorPos) {
    gimmick::LogMissing(kind, owner.gameObject(), !floor ? "_moveFloor" : !_roller ? "_roller" : "_floorPos");
    return false;
  }
  const glm::vec3 p = floor->position();
  floor->SetPosition({-_moveX, p.y, p.z});
  _moveFloorPosY = floor->position().y;
  _moveFloorBasePos = floor->position();
  _isStarted = true;
  return true;
}

TweenHandle CrankDrive::TurnRoller(TweenScheduler& tweens, const Ref<Transform>& roller, float degrees) const {
  return tweens.LocalRotate(roller, {0, 0, degrees}, 2 * _duration, RotateMode::FullTurn)
      .SetEase(Ease::Linear)
      .SetLoops(-1, LoopType::Restart);
}

void CrankDrive::Step(bool followZ) {
  if (!_isStarted) return;
  if (Transform* crank = _crank.Get(); crank && _crankLook) {
    crank->LookAt(_crankLook->position());
    crank->SetLocalEulerAngles(crank->localEulerAngles());
  }
  Transform* point = _floorPos.Get();
  Transform* floor = _moveFloor.Get();
  if (!point || !floor) return;
  glm::vec3 p = point->position();
  point->SetPosition({p.x, _moveFloorPosY, p.z});
  const glm::vec3 local = point->localPosition();
  point->SetLocalPosition({local.x, 0, local.z});
  // Read again because zeroing the local height can shift the world position under a tilted
  // parent. Without followZ, a point at (2, 5, 3) and a base of (-1, 1, 0) put the floor at (2, 1,
  // 0).
  p = point->position();
  _moveFloorBasePos = {p.x, _moveFloorBasePos.y, followZ ? p.z : _moveFloorBasePos.z};
  floor->SetPosition(_moveFloorBasePos);
}

void CrankDrive::Ride(Object& owner, Human& rider, Transform* home, bool homeOnBreak) const {
  Transform* floor = _moveFloor.Get();
  if (!floor) return;
  rider.transform().SetParent(floor, true);
  Ref<Transform> back(home);
  Ref<Human> who(&rider);
  // Holds references, so a rider destroyed before the callback runs is skipped.
  auto goHome = [back, who] {
    if (Human* h = who.Get()) h->transform().SetParent(back.Get(), true);
  };
  rider.AddCallbackOnCatch(&owner, goHome);
  if (homeOnBreak) rider.AddOnBreakCallback(&owner, goHome);
}

}  // namespace wf
