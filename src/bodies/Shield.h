// Shield: a catchable strapped to an enemy's left forearm. While the bearer can guard, catches
// on any of its parts land here; catching it makes the bearer guard for a second facing the
// player and tears the shield away into a loose prop. Owns its pending guard end.
#pragma once
#include <functional>
#include <memory>

#include <glm/glm.hpp>

#include "bodies/CatchableObj.h"
#include "platform/anim/AnimatorController.h"
#include "platform/tween/TweenHandle.h"

namespace wf {

class SpringJoint;
class Human;
class HumanChild;

class Shield : public CatchableObj {
  WF_COMPONENT(Shield)
 public:
  static constexpr float GUARD_TIME = 1.0f;

  void SetUp(Transform* parent, Human* human, HumanChild* humanChild);
  // Drops the pending guard end without running it.
  void CanselGuardEndTween();
  void AddOnCompleteGuardEnd(Object* owner, std::function<void()> onCompleteGuardEnd);
  bool IsHaveHuman() const { return _isHaveHuman; }
  Human* GetBearer() const { return _human.Get(); }

 protected:
  void UpdateUnique() override;
  void OnCatchUnique() override;

 private:
  void Release();

  Ref<SpringJoint> _armJoint;
  glm::vec3 _localPos{0.0f};
  AssetRef<AnimatorController> _guardAnim;
  Ref<Human> _human;
  TweenHandle _guardEndTween;
  std::unique_ptr<CallbackList<>> _OnCompleteGuardEnd;
  AssetRef<AnimatorController> _beforeAnimator;
  bool _isHaveHuman = true;
};

}  // namespace wf
