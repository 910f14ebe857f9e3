/*
 * Runs a damped spring for the shake and eases the rotation toward the target, both once per step.
 * AddImpulse only changes the velocity; Step turns it into an offset, swaps that for the one last
 * applied to the local position, then aims from the moved position. _applied must match what the
 * transform holds, or the rig would drift.
 */
#include "platform/render/CameraRig.h"

#include <cmath>

#include <glm/gtc/constants.hpp>

#include "platform/scene/World.h"

namespace wf {

void CameraRig::Describe(ComponentFields<CameraRig>& f) {
  f.Field("_lookAtTransform", &CameraRig::_lookAtTransform)
      .Field("aimSpeed", &CameraRig::_aimSpeed)
      .Field("shakeGain", &CameraRig::_shakeGain)
      .Field("shakeFrequency", &CameraRig::_shakeFrequency)
      .Field("shakeDamping", &CameraRig::_shakeDamping)
      .Field("maxShake", &CameraRig::_maxShake);
}
WF_REGISTER_COMPONENT(CameraRig)

void CameraRig::Start() { Snap(); }

void CameraRig::AddImpulse(const glm::vec3& velocity) { _velocity += velocity * _shakeGain; }

glm::quat CameraRig::AimRotation() const {
  Transform& me = transform();
  Transform* target = _lookAtTransform.Get();
  if (!target) return me.rotation();
  glm::vec3 dir = target->position() - me.position();
  if (glm::dot(dir, dir) < 1e-10f) return me.rotation();
  dir = glm::normalize(dir);
  // When looking almost straight up or down, world up is nearly parallel to the view direction and
  // gives no usable frame, so z stands in.
  glm::vec3 up = std::abs(dir.y) > 0.9999f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  return glm::quatLookAtLH(dir, up);
}

void CameraRig::Snap() {
  Transform& me = transform();
  // The applied offset comes off before it is zeroed; the other way round it would stay in the
  // position.
  me.SetLocalPosition(me.localPosition() - _applied);
  _applied = _offset = _velocity = glm::vec3(0.0f);
  me.SetRotation(AimRotation());
}

void CameraRig::LateUpdate() { Step(world().time().deltaTime); }

void CameraRig::Step(float dt) {
  if (dt <= 0) return;
  Transform& me = transform();
  // Sprung offset; sub-steps keep the integration stable at low frame rates.
  float omega = glm::two_pi<float>() * std::max(0.0f, _shakeFrequency);
  // At 3 Hz omega is about 18.85, so a 0.1 s frame gives ceil(3.77) = 4 sub-steps of 0.025 s.
  int steps = std::max(1, static_cast<int>(std::ceil(dt * omega / 0.5f)));
  float h = dt / steps;
  for (int i = 0; i < steps; ++i) {
    _velocity += (-omega * omega * _offset - 2.0f * _shakeDamping * omega * _velocity) * h;
    _offset += _velocity * h;
  }
  if (float len = glm::length(_offset); len > _maxShake && len > 0) _offset *= _maxShake / len;
  if (glm::dot(_offset, _offset) < 1e-12f && glm::dot(_velocity, _velocity) < 1e-10f)
    _offset = _velocity = glm::vec3(0.0f);
  // Others may move the rig too: only last step's own offset is taken back.
  me.SetLocalPosition(me.localPosition() - _applied + _offset);
  _applied = _offset;

  glm::quat goal = AimRotation();
  // Exponential easing keeps the turn rate much the same at any frame rate: speed 8 over 1/60 s
  // closes about 12.5% of the angle. Zero or less aims at once.
  float k = _aimSpeed > 0 ? 1.0f - std::exp(-_aimSpeed * dt) : 1.0f;
  me.SetRotation(glm::normalize(glm::slerp(me.rotation(), goal, k)));
}

}  // namespace wf
