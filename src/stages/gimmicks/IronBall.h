// IronBall: a heavy ball that is light while swung on the web and heavy once let go. Hitting a
// body at the kill strength or faster damages it and throws it along the ball's path.
#pragma once
#include "bodies/CatchableObj.h"
#include "stages/gimmicks/GimmickState.h"

namespace wf {

class IronBall : public CatchableObj, public GimmickState {
  WF_COMPONENT(IronBall)
 public:
  static constexpr float PUSH_SPEED = 10.0f;

  const char* GimmickKind() const override { return "IronBall"; }
  std::string GimmickStateName() const override { return _isCatch ? "held" : "resting"; }
  Transform* GimmickTransform() override { return &transform(); }

  void OnCollisionEnter(const Collision& collision) override;

 protected:
  void OnCatchUnique() override;
  void OnReleaseUnique() override;

 private:
  float _catchMass = 1;
  float _releaseMass = 1000;
};

}  // namespace wf
