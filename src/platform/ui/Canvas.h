// Canvas: the root of one UI tree drawn over the screen. Its Transform is placed so that world
// units below it are screen pixels (origin bottom-left), scaled by the CanvasScaler on the same
// object; its rectangle is the whole screen in canvas units. Owns nothing but that placement.
#pragma once
#include <cstdint>

#include <glm/glm.hpp>

#include "platform/scene/Component.h"
#include "platform/scene/Reflection.h"
#include "platform/ui/UIGeometry.h"

namespace wf {

class Canvas final : public Component {
  WF_COMPONENT(Canvas)

 public:
  // Canvases draw in rising sorting order (tree order among equals); later ones are on top.
  int sortingOrder() const { return _sortingOrder; }
  void SetSortingOrder(int order) { _sortingOrder = order; }

  // Screen pixels per canvas unit: the scaler's factor, or 1 without a scaler.
  float scaleFactor() const;
  glm::vec2 screenSize() const { return _screenSize; }
  // The screen in canvas units, centred on the canvas origin.
  UIBox rect() const;
  // No canvas above it: only root canvases are laid out and drawn (nested ones are elements).
  bool isRootCanvas() const;

  // Places the canvas over a screen of this size and lays out the elements below it: every one
  // when the screen or the scale changed, otherwise only those at or below an object touched
  // since the last time (a pose, a rectangle, a child or component come or gone).
  void Layout(glm::vec2 screenSize);

 private:
  int _sortingOrder = 0;
  glm::vec2 _screenSize{540.0f, 960.0f};
  bool _laidOut = false;
  glm::vec2 _laidOutScreen{0.0f};
  float _laidOutScale = 0;
};

}  // namespace wf
