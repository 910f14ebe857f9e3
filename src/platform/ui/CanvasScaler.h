// CanvasScaler: makes a canvas's units follow the screen: a reference resolution and how much
// to follow the screen's height (1) rather than its width (0). With the default (1080 × 1920,
// follow the height) a portrait canvas is always 1920 units tall.
#pragma once
#include <glm/glm.hpp>

#include "platform/scene/Component.h"
#include "platform/scene/Reflection.h"

namespace wf {

class CanvasScaler final : public Component {
  WF_COMPONENT(CanvasScaler)

 public:
  glm::vec2 referenceResolution() const { return _referenceResolution; }
  void SetReferenceResolution(glm::vec2 r) { _referenceResolution = r; }
  float matchWidthOrHeight() const { return _matchWidthOrHeight; }
  void SetMatchWidthOrHeight(float m) { _matchWidthOrHeight = m; }
  // Screen pixels per canvas unit on a screen of this size.
  float ScaleFactor(glm::vec2 screenSize) const;

 private:
  glm::vec2 _referenceResolution{1080.0f, 1920.0f};
  float _matchWidthOrHeight = 1.0f;
};

}  // namespace wf
