// FixCanvasScalear: holds a canvas scaler reference for the screen layout; does nothing.
#pragma once
#include "platform/scene/Behaviour.h"
#include "platform/scene/Reflection.h"

namespace wf {

class CanvasScaler;

class FixCanvasScalear : public Behaviour {
  WF_COMPONENT(FixCanvasScalear)

 private:
  Ref<CanvasScaler> _canvasScaler;
};

}  // namespace wf
