// HumanLook: where a Human looks. Its lookers (head and other turning bones) turn toward what the
// player holds, within the head-turn ellipse, and back to rest once the body is broken; an enemy
// that looks at the player rig turns its body toward it. Owns the lookers, their rest rotations
// and the rig looked at. Part of Human.
#pragma once
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/scene/Ref.h"

namespace wf {

class Transform;

class HumanLook {
 public:
  // Takes the lookers' rest rotations.
  void Start();
  // One frame: alive, each looker turns toward the held body (when effects are on); broken,
  // every looker but the first goes back to rest.
  void UpdateLookers(bool isBroken, bool isCatch, bool effectOn, float deltaTime);
  // The body turns about the vertical toward the rig it looks at.
  void TurnBodyToPlayer(Transform* basePos) const;

  void ActiveLookPlayer(Transform* player) { _LookPlayer = Ref<Transform>(player); }
  void ForgetPlayer() { _LookPlayer = Ref<Transform>(); }
  Transform* GetLookPlayer() const { return _LookPlayer.Get(); }
  bool IsLook() const { return _isLook; }
  void SetIsLook(bool on) { _isLook = on; }

  // The goal a looker turns to, relative to its rest orientation, as (pitch, yaw) in degrees
  // after normalising into (-180, 180] and clamping to the head-turn ellipse.
  static glm::vec2 ClampLookAngles(float pitch, float yaw);

 private:
  friend class Human;  // registers the configuration

  void LookAtTarget(Transform& looker, bool isBroken, bool isCatch, float deltaTime);

  // Configuration.
  std::vector<Ref<Transform>> _lookers;
  bool _isLook = false;
  // Run-time state.
  std::vector<glm::quat> _lookerInitAngle;
  Ref<Transform> _LookPlayer;
};

}  // namespace wf
