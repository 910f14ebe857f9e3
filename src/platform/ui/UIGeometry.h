// UIGeometry: the plain maths of the UI layout, free of objects: rectangles in an element's own
// space, anchoring a child inside its parent, the canvas scale factor, text alignment and hit
// tests through an element's screen matrix. Units are canvas units unless said otherwise.
#pragma once
#include <glm/glm.hpp>

namespace wf {

struct UIBox {
  glm::vec2 min{0.0f};
  glm::vec2 max{0.0f};
  glm::vec2 size() const { return max - min; }
  glm::vec2 center() const { return (min + max) * 0.5f; }
  bool Contains(glm::vec2 p) const { return p.x >= min.x && p.y >= min.y && p.x <= max.x && p.y <= max.y; }
  friend bool operator==(const UIBox&, const UIBox&) = default;
};

// Where one element sits in its parent: anchors as fractions of the parent's rectangle, the
// pivot as a fraction of its own, the anchored position from the anchor point to the pivot.
struct UIAnchoring {
  glm::vec2 anchorMin{0.5f};
  glm::vec2 anchorMax{0.5f};
  glm::vec2 anchoredPosition{0.0f};
  glm::vec2 sizeDelta{100.0f};
  glm::vec2 pivot{0.5f};
};

namespace UIGeometry {

// Size of the element: the anchors' share of the parent plus sizeDelta.
glm::vec2 Size(const UIBox& parent, const UIAnchoring& a);
// The element's rectangle in its own space (the pivot at the origin).
UIBox LocalRect(const UIBox& parent, const UIAnchoring& a);
// The point in the parent's space that the anchored position is measured from.
glm::vec2 AnchorReference(const UIBox& parent, const UIAnchoring& a);

// Screen pixels per canvas unit: the width and height ratios blended in log space by match
// (0 = follow the width, 1 = follow the height).
float ScaleFactor(glm::vec2 screen, glm::vec2 reference, float match);

// Offset that places a block of the given size inside box: align.x 0 left, 0.5 centre, 1 right;
// align.y 0 bottom, 0.5 middle, 1 top. Returns the block's bottom-left corner.
glm::vec2 Align(const UIBox& box, glm::vec2 blockSize, glm::vec2 align);

// Whether the screen point lies in rect, seen through the element's local → screen matrix.
// A matrix that flattens the element (scale 0 anywhere up the tree) catches nothing.
bool HitTest(const glm::mat4& localToScreen, const UIBox& rect, glm::vec2 screenPoint);
// The screen point in the element's own space; false when the matrix flattens it.
bool ScreenToLocal(const glm::mat4& localToScreen, glm::vec2 screenPoint, glm::vec2& local);

}  // namespace UIGeometry
}  // namespace wf
