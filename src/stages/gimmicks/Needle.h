// Needle: spikes that always hurt. Whatever catchable touches them (or enters them, when trigger
// kills are on) takes damage and, when the needle has a body, is thrown off at speed 10 or more
// with a kick upwards. Keeps only its last frame's samples.
#pragma once
#include <glm/glm.hpp>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Reflection.h"
#include "stages/gimmicks/GimmickState.h"

namespace wf {

class Rigidbody;

class Needle : public Behaviour, public GimmickState {
  WF_COMPONENT(Needle)
 public:
  static constexpr float MIN_PUSH = 10.0f;
  static constexpr float UP_KICK = 3.0f;

  const char* GimmickKind() const override { return "Needle"; }
  std::string GimmickStateName() const override { return "armed"; }
  Transform* GimmickTransform() override { return &transform(); }

  void Start() override;
  void Update() override;
  void OnCollisionEnter(const Collision& collision) override;
  void OnTriggerEnter(Collider& other) override;

 private:
  void TryBreakObject(GameObject& obj, const glm::vec3& effectPos);

  bool _isTriggerKill = true;
  Ref<Rigidbody> _rigidbody;
  glm::vec3 _beforevelocity{0.0f};
  glm::vec3 _beforePos{0.0f};
  glm::vec3 _moveSpeed{0.0f};
};

}  // namespace wf
