/*
 * Registers the component and exposes its canvas scaler reference as a field.
 */
#include "ui/FixCanvasScalear.h"

#include "platform/ui/CanvasScaler.h"

namespace wf {

void FixCanvasScalear::Describe(ComponentFields<FixCanvasScalear>& f) {
  f.Field("_canvasScaler", &FixCanvasScalear::_canvasScaler);
}
WF_REGISTER_COMPONENT(FixCanvasScalear)

}  // namespace wf
