// The pointer-handler interfaces a UI control implements (engine controls and game components
// alike), and the event data they receive. The UI event system delivers each kind of event to
// the first object, from the topmost element under the pointer upwards, that handles it.
#pragma once
#include <glm/glm.hpp>

#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"

namespace wf {

struct PointerEventData {
  glm::vec2 position{0.0f};       // screen pixels, origin bottom-left, y up
  glm::vec2 pressPosition{0.0f};  // where the current press began
  glm::vec2 delta{0.0f};          // movement since the previous frame
  Ref<GameObject> hit;            // topmost element under the pointer
  Ref<GameObject> press;          // the object that took the current press
};

class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  // The pointer went down over this control.
  virtual void OnPointerDown(const PointerEventData& e) = 0;
  // Whether a press on this control makes it the selected object (pressable controls do).
  virtual bool SelectOnPress() const { return true; }
};

class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  // The pointer that went down on this control went up, wherever it is now.
  virtual void OnPointerUp(const PointerEventData& e) = 0;
};

class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  // Down and up both landed on this control.
  virtual void OnPointerClick(const PointerEventData& e) = 0;
};

class IPointerEnterHandler {
 public:
  virtual ~IPointerEnterHandler() = default;
  // A held pointer came over this control (a press counts as arriving).
  virtual void OnPointerEnter(const PointerEventData& e) = 0;
};

class IPointerExitHandler {
 public:
  virtual ~IPointerExitHandler() = default;
  // The held pointer left this control, or was released over it.
  virtual void OnPointerExit(const PointerEventData& e) = 0;
};

class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  // The pointer that went down on this control moved while held.
  virtual void OnDrag(const PointerEventData& e) = 0;
};

}  // namespace wf
