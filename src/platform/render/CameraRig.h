// CameraRig: keeps its object (the camera, or the camera's holder) aimed at a look target,
// turning smoothly, and shakes it with impulses: each impulse is a velocity given to a sprung
// offset of the local position, which swings back and dies out.
#pragma once
#include <glm/glm.hpp>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Reflection.h"
#include "platform/scene/Transform.h"

namespace wf {

class CameraRig : public Behaviour {
  WF_COMPONENT(CameraRig)

 public:
  Transform* lookAtTransform() const { return _lookAtTransform.Get(); }
  void SetLookAtTransform(Transform* t) { _lookAtTransform = t; }
  // Kicks the shake with a velocity in the parent's axes (x right, y up, z forward).
  void AddImpulse(const glm::vec3& velocity);
  // The current shake offset (local position units).
  const glm::vec3& shakeOffset() const { return _offset; }
  // Turns straight at the target now and stops any shake.
  void Snap();

  // Runs after every other per-frame step, so it sees where the target ended up.
  void LateUpdate() override;
  // Steps aim and shake by dt seconds (LateUpdate calls it with the frame's game time).
  void Step(float dt);

 protected:
  void Start() override;

 private:
  glm::quat AimRotation() const;

  Ref<Transform> _lookAtTransform;
  float _aimSpeed = 8;          // 1/s: how quickly the aim closes on the target
  float _shakeGain = 2;         // impulse velocity to offset velocity
  float _shakeFrequency = 3;    // Hz of the shake's swing
  float _shakeDamping = 0.35f;  // damping ratio: below 1 swings, 1 settles without swinging
  float _maxShake = 1;          // clamp on the offset's length
  glm::vec3 _offset{0.0f};
  glm::vec3 _velocity{0.0f};
  glm::vec3 _applied{0.0f};  // offset added to the local position last step
};

}  // namespace wf
