// Stage038SubManager: a wind zone with two objects that shake without end (the machine that
// blows the wind, rattling).
#pragma once
#include "platform/tween/TweenHandle.h"
#include "stages/stagerules/ForceZone.h"

namespace wf {

class Stage038SubManager : public ForceZone {
  WF_COMPONENT(Stage038SubManager)

 protected:
  void InitializeUnique() override;
  void OnDisableUnique() override;

 private:
  Ref<Transform> _randomShake;
  Ref<Transform> _randomShake2;
  float _shakePos = 0.05f;
  float _shakePos2 = 0.05f;
  float _shakeTime = 1;
  float _shakeTime2 = 1;
  int _shakeNum = 10;
  int _shakeNum2 = 10;
  TweenHandle _shakeTween;
  TweenHandle _shakeTween2;
};

}  // namespace wf
