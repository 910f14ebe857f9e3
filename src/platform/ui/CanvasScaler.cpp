/*
 * Registers the scaler's two fields under their names and computes the canvas scale by passing
 * both, with the screen size, to UIGeometry.
 */
#include "platform/ui/CanvasScaler.h"

#include "platform/ui/UIGeometry.h"

namespace wf {

void CanvasScaler::Describe(ComponentFields<CanvasScaler>& f) {
  f.Field("_referenceResolution", &CanvasScaler::_referenceResolution)
      .Field("_matchWidthOrHeight", &CanvasScaler::_matchWidthOrHeight);
}
WF_REGISTER_COMPONENT(CanvasScaler)

float CanvasScaler::ScaleFactor(glm::vec2 screenSize) const {
  return UIGeometry::ScaleFactor(screenSize, _referenceResolution, _matchWidthOrHeight);
}

}  // namespace wf
