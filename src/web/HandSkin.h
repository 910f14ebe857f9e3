// HandSkin: marks one exchangeable hand model and names its parts the game reaches: the model's
// animation controller and the point on the model where the web rope starts.
#pragma once
#include "platform/scene/Behaviour.h"
#include "platform/scene/Reflection.h"
#include "platform/scene/Transform.h"

namespace wf {

class Animator;

class HandSkin : public Behaviour {
  WF_COMPONENT(HandSkin)

 public:
  Animator* GetHandAnimator() const;
  Transform* GetWebStartPos() const { return _webStartPos.Get(); }

 private:
  Ref<Animator> _handAnimator;
  Ref<Transform> _webStartPos;
};

}  // namespace wf
