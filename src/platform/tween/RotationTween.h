// RotationTween: turns a transform (local or world rotation) to Euler angles in degrees. Shortest
// takes the short way between the two orientations; FullTurn interpolates the angles themselves,
// so an end angle is taken literally (0 -> 360 is one whole turn, not no move).
#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/scene/Transform.h"
#include "platform/tween/TweenNode.h"

namespace wf {

enum class RotateMode { Shortest, FullTurn };

class RotationTween final : public TweenNode {
 public:
  RotationTween(TweenScheduler& scheduler, Ref<Transform> transform, const glm::vec3& toDegrees, float duration,
                bool local, RotateMode mode);
  // Start angles in degrees (a vec3).
  bool SetFrom(const TweenValue& v, bool setNow) override;

 protected:
  void Startup() override;
  bool Apply(double t, bool backwards, const Pass* pass, bool finishing) override;

 private:
  glm::quat Read() const;
  void Write(const glm::quat& q);

  Ref<Transform> _transform;
  glm::vec3 _toEuler;
  glm::vec3 _fromEuler{0.0f};
  glm::quat _from{1, 0, 0, 0};
  glm::quat _to{1, 0, 0, 0};
  bool _local;
  RotateMode _mode;
  bool _hasFrom = false;
};

}  // namespace wf
