// Stage042SubManager: a switch that drops a wooden hammer. The first catchable to enter the
// switch's trigger presses it, once: the switch shows its on material and sinks, and the hammer
// moves to its set height. No sound plays.
#pragma once
#include "bodies/ChildTrigger.h"
#include "platform/render/Material.h"
#include "platform/tween/Ease.h"
#include "stages/StageSubManager.h"

namespace wf {

class Collider;
class Drawable;

class Stage042SubManager : public StageSubManager {
  WF_COMPONENT(Stage042SubManager)

 public:
  bool IsShot() const { return _isShot; }

 protected:
  void InitializeUnique() override;

 private:
  void OnSwitch(Collider& other);

  Ref<ChildTrigger> _switchTrigger;
  Ref<Drawable> _switchRenderer;
  MaterialRef _onSwitchMaterial;
  float _moveY = 0.25f;
  Ref<Transform> _woodHammer;
  float _woodPosY = 0;
  float _duration = 0.4f;
  Ease _animCurve = Ease::InQuad;
  bool _isShot = false;
};

}  // namespace wf
