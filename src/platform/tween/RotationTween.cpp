/*
 * Turns the transform by blending either two quaternions or two sets of Euler angles, as the mode
 * says. Start and end are held in both forms, and the start comes from SetFrom or, failing that,
 * from the transform when Startup runs.
 */
#include "platform/tween/RotationTween.h"

namespace wf {

RotationTween::RotationTween(TweenScheduler& scheduler, Ref<Transform> transform, const glm::vec3& toDegrees,
                             float duration, bool local, RotateMode mode)
    : TweenNode(scheduler, duration),
      _transform(transform),
      _toEuler(toDegrees),
      _to(Euler::ToQuat(toDegrees)),
      _local(local),
      _mode(mode) {
  SetTarget(Ref<Object>(transform.Get()));
}

// Anything but a vec3 is refused and leaves the start as it was. With setNow the start pose shows
// at once, before the first Apply.
bool RotationTween::SetFrom(const TweenValue& v, bool setNow) {
  const glm::vec3* e = std::get_if<glm::vec3>(&v);
  if (!e) return false;
  _fromEuler = *e;
  _from = Euler::ToQuat(*e);
  _hasFrom = true;
  if (setNow && !TargetGone()) Write(_from);
  return true;
}

glm::quat RotationTween::Read() const { return _local ? _transform->localRotation() : _transform->rotation(); }

void RotationTween::Write(const glm::quat& q) {
  if (_local)
    _transform->SetLocalRotation(q);
  else
    _transform->SetRotation(q);
}

void RotationTween::Startup() {
  if (_hasFrom) return;
  _from = Read();
  _fromEuler = _local ? _transform->localEulerAngles() : _transform->eulerAngles();
}

bool RotationTween::Apply(double t, bool backwards, const Pass* pass, bool finishing) {
  float e = Eased(t);
  if (_mode == RotateMode::FullTurn) {
    // From 0 to 360 degrees, e = 0.5 writes 180; as quaternions both ends are the same
    // orientation, so the other branch would not turn at all.
    Write(Euler::ToQuat(_fromEuler + (_toEuler - _fromEuler) * e));
  } else {
    // glm's slerp takes the short way and extrapolates for overshooting curves (back, elastic).
    Write(glm::normalize(glm::slerp(_from, _to, e)));
  }
  return pass ? Fire(TweenEvent::Update, *pass) : true;
}

}  // namespace wf
