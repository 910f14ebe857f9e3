// HumanPartsFollow: gets a knocked-down ragdoll back on its feet. One sits on the ragdoll and one
// on the invisible ghost skeleton that keeps playing the enemy's animation; while following is
// on, the ragdoll's one pulls each body toward the ghost's pose (relative to the ground point
// below the waist) with a strength that ramps up, and raises the stand-up event when the ramp
// crosses OnStandLine. Owns the ramp, the base point and the stand-up listeners.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/scene/Behaviour.h"
#include "platform/scene/CallbackList.h"
#include "platform/scene/Reflection.h"

namespace wf {

class Human;
class Rigidbody;

class HumanPartsFollow : public Behaviour {
  WF_COMPONENT(HumanPartsFollow)
 public:
  static constexpr float OnStandLine = 0.7f;
  // Within this long after a reset a ground hit moves the whole base; later only its height.
  static constexpr float BASE_MOVE_TIME = 0.3f;

  // Does nothing while the stored "is_Recovery" reads 0. Switching off resets the ramp.
  void SetIsFollow(bool isFollow);
  bool IsFollow() const { return _isFollow; }
  bool IsFollowBaseLock() const { return _isFollow && _isFollowBaseLock; }
  void SetFollowBasePos(const glm::vec3& pos, bool isMove);
  Transform* GetFollowBase() const { return _base.Get(); }
  Rigidbody* GetParts(size_t index) const;
  Transform* GetPartTransform(size_t index) const;
  size_t PartsCount() const { return _parts.size(); }
  void AddOnStand(Object* owner, std::function<void()> callback);

  // Configuration faults a designer can fix, as "field: message" lines (empty when sound).
  std::vector<std::string> ConfigurationFaults() const;

  float FollowTime() const { return _followTime; }
  float RealTime() const { return _realTime; }
  float FollowStartTime() const { return _followStartTime; }
  glm::vec3 BasePos() const { return _basePos; }
  HumanPartsFollow* FollowTarget() const { return _followTarget.Get(); }
  Human* GetHuman() const { return _human.Get(); }

 protected:
  void Start() override;
  void FixedUpdate() override;

 private:
  void StepRamp(float dt, bool endless);
  void Pull(bool endless);

  Ref<Human> _human;
  Ref<Transform> _base;
  Ref<Transform> _waist;
  Ref<Transform> _head;
  Ref<Transform> _neck;
  // Transforms of the driven bodies (the ghost's have no bodies: it only shows the pose).
  std::vector<Ref<Transform>> _parts;
  Ref<HumanPartsFollow> _followTarget;
  float _followForceCoefficient = 10;
  float _followForceCoefficient2 = 100;
  Ref<Transform> _debugPos;
  bool _isFollow = false;
  glm::vec3 _basePos{0.0f};
  float _followTime = 0;
  float _beforeFollowTime = 0;
  float _realTime = 0;
  float _followStartTime = 0;
  bool _isFollowBaseLock = false;
  std::unique_ptr<CallbackList<>> _onStand;
};

}  // namespace wf
