// UIRect: the rectangle of one UI element, anchored inside its parent's rectangle (anchors,
// anchored position, size delta, pivot). Scale and rotation are the object's Transform; the
// Transform's local position follows the anchored position (and moves made through the
// Transform, a world-position tween for one, are read back into it).
#pragma once
#include <optional>

#include <glm/glm.hpp>

#include "platform/scene/Component.h"
#include "platform/scene/Reflection.h"
#include "platform/ui/UIGeometry.h"

namespace wf {

class UIRect final : public Component {
  WF_COMPONENT(UIRect)

 public:
  glm::vec2 anchorMin() const { return _anchorMin; }
  glm::vec2 anchorMax() const { return _anchorMax; }
  glm::vec2 sizeDelta() const { return _sizeDelta; }
  glm::vec2 pivot() const { return _pivot; }
  // Canvas units from the anchor reference point to the pivot.
  glm::vec2 anchoredPosition() const;
  void SetAnchorMin(glm::vec2 v);
  void SetAnchorMax(glm::vec2 v);
  void SetSizeDelta(glm::vec2 v);
  void SetPivot(glm::vec2 v);
  void SetAnchoredPosition(glm::vec2 v);
  UIAnchoring anchoring() const;

  // The element's rectangle in its own space, canvas units.
  UIBox rect() const;
  // Own space → screen pixels (the Transform chain up to the canvas).
  glm::mat4 localToScreen() const;
  bool ContainsScreenPoint(glm::vec2 screenPoint) const;
  bool ScreenToLocal(glm::vec2 screenPoint, glm::vec2& local) const;
  // The four corners in screen pixels: bottom-left, bottom-right, top-right, top-left.
  void ScreenCorners(glm::vec2 out[4]) const;

  // Sets all five values as the setters would one after another (anchors, pivot, size, then
  // position), but writes nothing, and leaves the layout alone, when they are all in place.
  void SetAnchoring(const UIAnchoring& a);

  // Layout step: takes in moves made through the Transform, then writes the anchored position
  // to the Transform's local position.
  void Sync();
  // The same below a root canvas (where no element is a root canvas itself) with the parent's
  // rectangle already known (a layout pass walks down the tree with it), and the rectangle this
  // one then offers its children.
  void SyncBelowCanvas(const UIBox& parentRect);
  UIBox RectBelowCanvas(const UIBox& parentRect) const;
  // The last layout step below a canvas had this parent rectangle.
  bool SyncedIn(const UIBox& parentRect) const { return _syncedParent && *_syncedParent == parentRect; }

  // The rectangle any object of a UI tree offers its children: its UIRect, its canvas, or an
  // empty box at its origin.
  static UIBox RectOf(const GameObject& obj);
  static UIBox ParentRect(const GameObject& obj);

 protected:
  // Places the Transform at once, so that a move made right after creation is kept.
  void Awake() override { Sync(); }

 private:
  bool DrivenByCanvas() const;
  glm::vec2 AnchorReference() const;
  glm::vec2 PulledPosition() const;
  void Push();

  glm::vec2 _anchorMin{0.5f};
  glm::vec2 _anchorMax{0.5f};
  glm::vec2 _anchoredPosition{0.0f};
  glm::vec2 _sizeDelta{100.0f};
  glm::vec2 _pivot{0.5f};
  std::optional<glm::vec2> _written;  // local xy last written to the Transform
  std::optional<UIBox> _syncedParent;
};

}  // namespace wf
