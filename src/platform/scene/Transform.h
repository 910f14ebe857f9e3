// Transform: the pose of a GameObject (local position, rotation, scale) and its place in the
// object tree. The tree of transforms is the ownership tree of objects (see GameObject).
// Frame: x right, y up, z forward; angles in degrees; Euler (x, y, z) applies z, then x, then y.
#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string_view>
#include <vector>

#include "platform/scene/Component.h"

namespace wf {

class Transform final : public Component {
 public:
  glm::vec3 localPosition() const { return _localPosition; }
  glm::quat localRotation() const { return _localRotation; }
  glm::vec3 localScale() const { return _localScale; }
  glm::vec3 localEulerAngles() const;
  void SetLocalPosition(const glm::vec3& p);
  void SetLocalRotation(const glm::quat& q);
  void SetLocalScale(const glm::vec3& s);
  void SetLocalEulerAngles(const glm::vec3& degrees);

  glm::vec3 position() const;
  glm::quat rotation() const;
  glm::vec3 eulerAngles() const;
  glm::vec3 lossyScale() const;
  void SetPosition(const glm::vec3& p);
  void SetRotation(const glm::quat& q);
  void SetEulerAngles(const glm::vec3& degrees);
  void SetPositionAndRotation(const glm::vec3& p, const glm::quat& q);

  glm::vec3 forward() const;
  glm::vec3 up() const;
  glm::vec3 right() const;
  // Turns so that forward points at the target, with the given up.
  void LookAt(const glm::vec3& target, const glm::vec3& worldUp = {0, 1, 0});

  glm::mat4 localToWorldMatrix() const;
  glm::mat4 worldToLocalMatrix() const;
  glm::vec3 TransformPoint(const glm::vec3& p) const;
  glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
  glm::vec3 TransformDirection(const glm::vec3& d) const;
  glm::vec3 InverseTransformDirection(const glm::vec3& d) const;

  Transform* parent() const;
  // Re-parents; with keepWorld the world pose stays, otherwise the local values stay.
  void SetParent(Transform* parent, bool keepWorld = true);
  size_t childCount() const;
  Transform* GetChild(size_t i) const;
  // A snapshot: safe to walk while re-parenting or destroying children.
  std::vector<Transform*> children() const;
  // Finds a descendant by a relative path of names ("arm/hand").
  Transform* Find(std::string_view path) const;
  // True when this is t or lies below t at any depth.
  bool IsChildOf(const Transform& t) const;
  Transform& root();

  // Changes whenever the pose of this transform or of an ancestor is set.
  uint64_t PoseVersion() const;

  // Set when this transform or one below it is set, until a layout pass over it clears it (a set
  // mark implies marked ancestors, so marking stops at the first one already marked).
  bool touchedSinceLayout() const { return _touchedSinceLayout; }
  void MarkTouchedSinceLayout();
  void ClearTouchedSinceLayout() { _touchedSinceLayout = false; }

 private:
  friend class GameObject;
  friend class World;
  glm::vec3 _localPosition{0.0f};
  glm::quat _localRotation{1, 0, 0, 0};
  glm::vec3 _localScale{1.0f};
  uint64_t _version = 0;
  // The world pose, kept until this transform or an ancestor moves (a dirty transform has only
  // dirty descendants, so marking stops at the first one already dirty).
  // The own translate-rotate-scale matrix, kept until a local value changes: when only an
  // ancestor moves, the world matrix is one product away.
  mutable glm::mat4 _localMatrix{1.0f};
  mutable glm::mat4 _worldMatrix{1.0f};
  mutable glm::mat4 _worldInverse{1.0f};
  mutable glm::quat _worldRotation{1, 0, 0, 0};
  mutable uint64_t _chainVersion = 0;  // PoseVersion, kept the same way
  mutable bool _localDirty = true;
  mutable bool _matrixDirty = true;
  mutable bool _inverseDirty = true;
  mutable bool _rotationDirty = true;
  mutable bool _chainVersionDirty = true;
  bool _touchedSinceLayout = true;
  void Touch();
  void MarkPoseDirty();
};

namespace Euler {
// Rotation from Euler angles in degrees: roll (z) first, then pitch (x), then yaw (y).
glm::quat ToQuat(const glm::vec3& degrees);
// Euler angles in degrees, each in [0, 360).
glm::vec3 FromQuat(const glm::quat& q);
}  // namespace Euler

}  // namespace wf
