/*
 * Steps a row of transforms by _speed and sends one that reaches the end point to the back of the
 * row. List order matters, because a wrapping tile is placed from its neighbour at the previous
 * index. PositionOf and Place choose local or world space for tiles and end point alike.
 */
#include "stages/gimmicks/MoveLoadManager.h"

#include "stages/gimmicks/GimmickSupport.h"

namespace wf {

WF_REGISTER_COMPONENT(MoveLoadManager)

void MoveLoadManager::Describe(ComponentFields<MoveLoadManager>& f) {
  f.RequiredField("_listLoads", &MoveLoadManager::_listLoads)
      .RequiredField("_endPos", &MoveLoadManager::_endPos)
      .Field("_speed", &MoveLoadManager::_speed)
      .Field("_betweenSpace", &MoveLoadManager::_betweenSpace)
      .Field("_isLocalPos", &MoveLoadManager::_isLocalPos);
}

Transform* MoveLoadManager::GimmickTransform() {
  return !_listLoads.empty() && _listLoads.front() ? _listLoads.front().Get() : &transform();
}

glm::vec3 MoveLoadManager::PositionOf(const Transform& t) const {
  return _isLocalPos ? t.localPosition() : t.position();
}

void MoveLoadManager::Place(Transform& t, const glm::vec3& p) const {
  if (_isLocalPos)
    t.SetLocalPosition(p);
  else
    t.SetPosition(p);
}

// One axis is enough. The start must lie strictly to one side, so a tile already resting on e does
// not cross: 0.5 to -0.5 crosses e = 0, 0 to -1 does not.
bool MoveLoadManager::Crosses(const glm::vec3& p, const glm::vec3& n, const glm::vec3& e) {
  for (int axis = 0; axis < 3; ++axis)
    if ((p[axis] > e[axis] && n[axis] <= e[axis]) || (p[axis] < e[axis] && n[axis] >= e[axis])) return true;
  return false;
}

void MoveLoadManager::FixedUpdate() {
  Transform* end = _endPos.Get();
  if (!end || _listLoads.empty()) {
    if (!_isLogged) gimmick::LogMissing("MoveLoadManager", gameObject(), !end ? "_endPos" : "_listLoads");
    _isLogged = true;
    return;
  }
  const glm::vec3 e = PositionOf(*end);
  const size_t count = _listLoads.size();
  for (size_t i = 0; i < count; ++i) {
    Transform* tile = _listLoads[i].Get();
    if (!tile) continue;
    const glm::vec3 p = PositionOf(*tile);
    const glm::vec3 n = p + _speed;
    if (!Crosses(p, n, e)) {
      Place(*tile, n);
      continue;
    }
    // With _speed -1, _betweenSpace 10, the end at 0 and tiles at 0.5, 10.5 and 20.5, tile 0 lands
    // on 20.5 + 10 - 1 = 29.5; the others then move to 9.5 and 19.5, so the gap stays 10.
    Transform* front = _listLoads[i == 0 ? count - 1 : i - 1].Get();
    glm::vec3 wrapped = (front ? PositionOf(*front) : p) + _betweenSpace;
    // The last tile has not moved yet this step: tile 0 catches up by one step.
    if (i == 0) wrapped += _speed;
    Place(*tile, wrapped);
  }
}

}  // namespace wf
