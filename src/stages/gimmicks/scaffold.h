// scaffold: a plank the player catches and swings into enemies. After its first catch it keeps
// that catch's constraints; on the "catchableNotKill" layer it never hurts and never pushes.
#pragma once
#include "bodies/CatchableObj.h"
#include "stages/gimmicks/GimmickState.h"

namespace wf {

class scaffold : public CatchableObj, public GimmickState {
  WF_COMPONENT(scaffold)
 public:
  static constexpr int DEFAULT_CONSTRAINTS = 56;

  const char* GimmickKind() const override { return "scaffold"; }
  std::string GimmickStateName() const override { return _isCatch ? "held" : "resting"; }
  Transform* GimmickTransform() override { return &transform(); }
  glm::vec3 TrackedVelocity() const { return _velocity; }

  void OnCollisionEnter(const Collision& collision) override;

 protected:
  void UpdateUnique() override;
  void OnCatchUnique() override;

 private:
  Ref<Rigidbody> _rafConstraints;
  glm::vec3 _velocity{0.0f};
  bool _isFirstCatch = false;
};

}  // namespace wf
