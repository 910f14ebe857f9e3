// Crab: sits still until something sets it off (its joint breaks, something enters one of its
// triggers, or one of its listed enemies dies), then plays its attack and, a moment later,
// switches its attack volume on for good.
#pragma once
#include <vector>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Reflection.h"
#include "stages/gimmicks/GimmickState.h"

namespace wf {

class ChildTrigger;
class Animator;
class HumanHub;

class Crab : public Behaviour, public GimmickState {
  WF_COMPONENT(Crab)
 public:
  const char* GimmickKind() const override { return "Crab"; }
  std::string GimmickStateName() const override { return _isAttack ? "attacking" : "idle"; }
  Transform* GimmickTransform() override { return &transform(); }
  bool IsAttack() const { return _isAttack; }

  void TryStartAttack();

 protected:
  void Awake() override;
  void Start() override;
  void FixedUpdate() override;

 private:
  Ref<ChildTrigger> _childTrigger;
  std::vector<Ref<ChildTrigger>> _listChildTrigger;
  Ref<Animator> _animator;
  Ref<GameObject> _attackRect;
  float _attackDuration = 0.5f;
  std::vector<Ref<HumanHub>> _listHuman;
  bool _isAttack = false;
  bool _isStepOn = true;  // the per-step countdown runs only once the attack started
};

}  // namespace wf
