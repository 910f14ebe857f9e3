#include "platform/scene/Transform.h"

#include <glm/gtx/euler_angles.hpp>
#include <glm/gtx/matrix_decompose.hpp>
#include <glm/gtx/quaternion.hpp>

#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

namespace wf {

namespace Euler {
// Takes degrees: x is pitch, y yaw and z roll.
glm::quat ToQuat(const glm::vec3& d) {
  glm::vec3 r = glm::radians(d);
  // Yaw * pitch * roll: roll is applied first.
  return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
         glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

static float Wrap360(float deg) {
  // fmod keeps the sign, so -90 needs the added turn to become 270, while 725 gives 5 directly. A
  // tiny negative plus 360 can round to exactly 360, which the second check folds back to 0.
  float w = std::fmod(deg, 360.0f);
  if (w < 0) w += 360.0f;
  if (w >= 360.0f) w -= 360.0f;
  // Tiny negative zero and rounding noise read as 0.
  if (w > 359.9999f) w = 0;
  return w;
}

glm::vec3 FromQuat(const glm::quat& q) {
  float yaw, pitch, roll;
  // The Y, X, Z order must match ToQuat. Several angle triples describe one rotation, so the
  // result may differ from the angles that were set.
  glm::extractEulerAngleYXZ(glm::mat4_cast(glm::normalize(q)), yaw, pitch, roll);
  return {Wrap360(glm::degrees(pitch)), Wrap360(glm::degrees(yaw)), Wrap360(glm::degrees(roll))};
}
}  // namespace Euler

// Every pose change takes a fresh number from one counter, so the largest number on the parent
// chain changes whenever any transform on it moves (or the chain itself changes).
static uint64_t g_poseCounter = 0;
void Transform::Touch() {
  _version = ++g_poseCounter;
  _localDirty = true;
  MarkPoseDirty();
  MarkTouchedSinceLayout();
}

void Transform::MarkTouchedSinceLayout() {
  // Stops at the first transform already flagged, counting on its ancestors being flagged too.
  for (Transform* t = this; t && !t->_touchedSinceLayout; t = t->parent()) t->_touchedSinceLayout = true;
}

void Transform::MarkPoseDirty() {
  if (_matrixDirty && _inverseDirty && _rotationDirty && _chainVersionDirty) return;
  _matrixDirty = _inverseDirty = _rotationDirty = _chainVersionDirty = true;
  for (auto& c : gameObject()._children) c->_transform->MarkPoseDirty();
}

glm::vec3 Transform::localEulerAngles() const { return Euler::FromQuat(_localRotation); }
// Writing the pose a transform already has changes nothing: physics would otherwise take it for
// a move by code and teleport (and wake) the bodies under it every step.
void Transform::SetLocalPosition(const glm::vec3& p) {
  if (p == _localPosition) return;
  _localPosition = p;
  Touch();
}
void Transform::SetLocalRotation(const glm::quat& q) {
  // Normalised before the comparison, because the stored value is normalised too.
  glm::quat n = glm::normalize(q);
  if (n == _localRotation) return;
  _localRotation = n;
  Touch();
}
void Transform::SetLocalScale(const glm::vec3& s) {
  if (s == _localScale) return;
  _localScale = s;
  Touch();
}
void Transform::SetLocalEulerAngles(const glm::vec3& d) { SetLocalRotation(Euler::ToQuat(d)); }

Transform* Transform::parent() const {
  GameObject* p = gameObject()._parent;
  return p ? p->_transform : nullptr;
}

glm::mat4 Transform::localToWorldMatrix() const {
  if (!_matrixDirty) return _worldMatrix;
  if (_localDirty) {
    _localMatrix = glm::translate(glm::mat4(1), _localPosition) * glm::mat4_cast(_localRotation) *
                   glm::scale(glm::mat4(1), _localScale);
    _localDirty = false;
  }
  if (Transform* p = parent())
    _worldMatrix = p->localToWorldMatrix() * _localMatrix;
  else
    _worldMatrix = _localMatrix;
  _matrixDirty = false;
  return _worldMatrix;
}
glm::mat4 Transform::worldToLocalMatrix() const {
  // Kept like the matrix: children placed in world space ask their parent for it in turn.
  if (_inverseDirty) {
    _worldInverse = glm::inverse(localToWorldMatrix());
    _inverseDirty = false;
  }
  return _worldInverse;
}

glm::vec3 Transform::position() const {
  // Goes through the parent's matrix, so this transform's own matrix need not be computed.
  if (Transform* p = parent()) return p->TransformPoint(_localPosition);
  return _localPosition;
}
glm::quat Transform::rotation() const {
  if (!_rotationDirty) return _worldRotation;
  if (Transform* p = parent())
    _worldRotation = glm::normalize(p->rotation() * _localRotation);
  else
    _worldRotation = _localRotation;
  _rotationDirty = false;
  return _worldRotation;
}
glm::vec3 Transform::eulerAngles() const { return Euler::FromQuat(rotation()); }
// Multiplies axis by axis and ignores rotation between levels. Under a parent scaled (2, 1, 1), a
// child turned 90 degrees about z still reports 2 for x, although its x axis lies along the
// parent's y.
glm::vec3 Transform::lossyScale() const {
  if (Transform* p = parent()) return p->lossyScale() * _localScale;
  return _localScale;
}

void Transform::SetPosition(const glm::vec3& p) {
  if (position() == p) return;  // the round trip through the parent would not give it back exactly
  if (Transform* par = parent())
    SetLocalPosition(par->InverseTransformPoint(p));
  else
    SetLocalPosition(p);
}
void Transform::SetRotation(const glm::quat& q) {
  if (rotation() == glm::normalize(q)) return;
  if (Transform* par = parent())
    SetLocalRotation(glm::inverse(par->rotation()) * q);
  else
    SetLocalRotation(q);
}
void Transform::SetEulerAngles(const glm::vec3& d) { SetRotation(Euler::ToQuat(d)); }
// SetPosition then SetRotation, with one pass over the children instead of two (physics writes
// every moving body this way each step). The world rotation does not depend on positions, so
// both halves can be worked out before either is stored; the numbers are the same.
void Transform::SetPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
  Transform* par = parent();
  glm::vec3 localPosition = _localPosition;
  bool moved = !(position() == p);
  if (moved) {
    localPosition = par ? par->InverseTransformPoint(p) : p;
    moved = !(localPosition == _localPosition);
  }
  glm::quat localRotation = _localRotation;
  bool turned = !(rotation() == glm::normalize(q));
  if (turned) {
    localRotation = glm::normalize(par ? glm::inverse(par->rotation()) * q : q);
    turned = !(localRotation == _localRotation);
  }
  if (!moved && !turned) return;
  _localPosition = localPosition;
  _localRotation = localRotation;
  // One number per change, as the two setters would take.
  g_poseCounter += static_cast<uint64_t>(moved) + static_cast<uint64_t>(turned);
  _version = g_poseCounter;
  _localDirty = true;
  MarkPoseDirty();
  MarkTouchedSinceLayout();
}

glm::vec3 Transform::forward() const { return rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::up() const { return rotation() * glm::vec3(0, 1, 0); }
glm::vec3 Transform::right() const { return rotation() * glm::vec3(1, 0, 0); }

void Transform::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
  glm::vec3 dir = target - position();
  // A target within a millionth of a unit gives no usable direction, so the rotation is left
  // alone.
  if (glm::dot(dir, dir) < 1e-12f) return;
  dir = glm::normalize(dir);
  glm::vec3 up = worldUp;
  // With an up of (0, 1, 0), looking within about 0.8 degrees of straight up or down leaves no
  // sideways axis to build from, so z stands in. The left-handed variant below points +z at the
  // target, as forward() expects.
  if (std::abs(glm::dot(dir, glm::normalize(up))) > 0.9999f) up = glm::vec3(0, 0, 1);
  SetRotation(glm::quatLookAtLH(dir, up));
}

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const {
  return glm::vec3(localToWorldMatrix() * glm::vec4(p, 1));
}
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
  return glm::vec3(worldToLocalMatrix() * glm::vec4(p, 1));
}
// Applies rotation only, so the length of the vector is kept whatever the scale.
glm::vec3 Transform::TransformDirection(const glm::vec3& d) const { return rotation() * d; }
glm::vec3 Transform::InverseTransformDirection(const glm::vec3& d) const { return glm::inverse(rotation()) * d; }

void Transform::SetParent(Transform* newParent, bool keepWorld) {
  GameObject& me = gameObject();
  if (newParent == parent()) return;
  for (Transform* t = newParent; t; t = t->parent())
    if (t == this) return;  // would make a cycle
  // The world pose has to be read before Reparent changes the chain it is computed from. Without
  // keepWorld the local values stay and the object moves along with its new parent.
  glm::vec3 wp = position();
  glm::quat wr = rotation();
  glm::vec3 ws = lossyScale();
  me.world().Reparent(&me, newParent ? &newParent->gameObject() : nullptr);
  if (keepWorld) {
    SetPosition(wp);
    SetRotation(wr);
    glm::vec3 ps = newParent ? newParent->lossyScale() : glm::vec3(1);
    // The divisor is kept at 1e-6 or more to avoid dividing by zero, and the sign is put back
    // afterwards: world scale 6 under a parent of -2 gives -3. A parent scale of 0 gives 0.
    SetLocalScale(ws / glm::max(glm::abs(ps), glm::vec3(1e-6f)) * glm::sign(ps));
  }
  // Needed even if no local value changed, because the new parent alone alters the world pose.
  Touch();
}

size_t Transform::childCount() const { return gameObject()._children.size(); }
Transform* Transform::GetChild(size_t i) const {
  auto& ch = gameObject()._children;
  return i < ch.size() ? ch[i]->_transform : nullptr;
}
std::vector<Transform*> Transform::children() const {
  std::vector<Transform*> out;
  for (auto& c : gameObject()._children) out.push_back(c->_transform);
  return out;
}

// An empty path returns this transform. Each name is matched among direct children, the first of
// equal names winning, and a missing one gives null.
Transform* Transform::Find(std::string_view path) const {
  const Transform* cur = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (auto& c : cur->gameObject()._children)
      if (c->name() == part) {
        next = c->_transform;
        break;
      }
    if (!next) return nullptr;
    cur = next;
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return const_cast<Transform*>(cur);
}

// A transform counts as a child of itself.
bool Transform::IsChildOf(const Transform& t) const {
  for (const Transform* p = this; p; p = p->parent())
    if (p == &t) return true;
  return false;
}

Transform& Transform::root() {
  Transform* t = this;
  while (Transform* p = t->parent()) t = p;
  return *t;
}

uint64_t Transform::PoseVersion() const {
  if (!_chainVersionDirty) return _chainVersion;
  const Transform* p = parent();
  // With an own number of 5 and 9 on the parent the result is 9; moving either one then yields a
  // number above 9. Callers can therefore detect a move by comparing with the value they saw last.
  _chainVersion = p ? std::max(_version, p->PoseVersion()) : _version;
  _chainVersionDirty = false;
  return _chainVersion;
}

}  // namespace wf
