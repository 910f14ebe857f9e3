/*
 * Keeps an element's anchored position and its Transform's local x and y in agreement, in both
 * directions. A pull compares the Transform with the value last written; if they differ, the
 * Transform was moved, and its offset from the anchor reference becomes the anchored position. A
 * push then writes reference plus anchored position back. The anchor, pivot and size setters pull
 * before they change their value and push after it. Rectangles are worked out on demand through
 * the parents, or from a box that a layout pass hands down.
 */
#include "platform/ui/UIRect.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"

namespace wf {

void UIRect::Describe(ComponentFields<UIRect>& f) {
  f.Field("_anchorMin", &UIRect::_anchorMin)
      .Field("_anchorMax", &UIRect::_anchorMax)
      .Field("_anchoredPosition", &UIRect::_anchoredPosition)
      .Field("_sizeDelta", &UIRect::_sizeDelta)
      .Field("_pivot", &UIRect::_pivot);
}
WF_REGISTER_COMPONENT(UIRect)

UIAnchoring UIRect::anchoring() const { return {_anchorMin, _anchorMax, anchoredPosition(), _sizeDelta, _pivot}; }

// On a root canvas's own object the canvas supplies the rectangle, so rect() ignores the anchors
// and Push leaves the Transform's position alone.
bool UIRect::DrivenByCanvas() const {
  auto* c = gameObject().GetComponent<Canvas>();
  return c && c->isRootCanvas();
}

UIBox UIRect::ParentRect(const GameObject& obj) {
  GameObject* p = obj.parent();
  return p ? RectOf(*p) : UIBox{};
}

UIBox UIRect::RectOf(const GameObject& obj) {
  if (auto* c = obj.GetComponent<Canvas>(); c && c->isRootCanvas()) return c->rect();
  if (auto* r = obj.GetComponent<UIRect>()) return r->rect();
  return {};
}

// Without a root canvas here this asks the parent, which may ask its own, so the cost grows with
// depth.
UIBox UIRect::rect() const {
  if (DrivenByCanvas()) return gameObject().GetComponent<Canvas>()->rect();
  return UIGeometry::LocalRect(ParentRect(gameObject()),
                               {_anchorMin, _anchorMax, _anchoredPosition, _sizeDelta, _pivot});
}

glm::vec2 UIRect::AnchorReference() const {
  return UIGeometry::AnchorReference(ParentRect(gameObject()),
                                     {_anchorMin, _anchorMax, _anchoredPosition, _sizeDelta, _pivot});
}

// Before the first write the stored position wins. Example: reference (100, 50) and stored (10, 0)
// put the Transform at (110, 50); a tween to (130, 50) is read back as (30, 0).
glm::vec2 UIRect::PulledPosition() const {
  if (!_written || DrivenByCanvas()) return _anchoredPosition;
  glm::vec2 local(transform().localPosition());
  // An unmoved Transform keeps the stored value even if the parent has resized; subtracting the
  // new reference would turn the resize into a move.
  if (local == *_written) return _anchoredPosition;
  return local - AnchorReference();
}

glm::vec2 UIRect::anchoredPosition() const { return PulledPosition(); }

void UIRect::Push() {
  transform().MarkTouchedSinceLayout();  // anchors and size move the children too
  if (DrivenByCanvas()) return;
  glm::vec3 local = transform().localPosition();
  glm::vec2 want = AnchorReference() + _anchoredPosition;
  // Layout owns only x and y; z stays as it was set.
  if (glm::vec2(local) != want) transform().SetLocalPosition({want, local.z});
  _written = want;
}

void UIRect::Sync() {
  _anchoredPosition = PulledPosition();
  Push();
}

// Has no root canvas check of its own, so the caller must not pass a canvas-driven element: its
// Transform would be overwritten.
void UIRect::SyncBelowCanvas(const UIBox& parentRect) {
  const UIAnchoring a{_anchorMin, _anchorMax, _anchoredPosition, _sizeDelta, _pivot};
  const glm::vec2 reference = UIGeometry::AnchorReference(parentRect, a);
  glm::vec3 local = transform().localPosition();
  // Moves made through the Transform first.
  if (_written && glm::vec2(local) != *_written) _anchoredPosition = glm::vec2(local) - reference;
  glm::vec2 want = reference + _anchoredPosition;
  if (glm::vec2(local) != want) transform().SetLocalPosition({want, local.z});
  _written = want;
  _syncedParent = parentRect;
}

UIBox UIRect::RectBelowCanvas(const UIBox& parentRect) const {
  return UIGeometry::LocalRect(parentRect, {_anchorMin, _anchorMax, _anchoredPosition, _sizeDelta, _pivot});
}

void UIRect::SetAnchoring(const UIAnchoring& a) {
  if (_anchorMin == a.anchorMin && _anchorMax == a.anchorMax && _pivot == a.pivot && _sizeDelta == a.sizeDelta &&
      !DrivenByCanvas()) {
    // What the setters would leave: the pulled position (which must be the asked one) pushed
    // to a Transform that already holds it.
    const glm::vec2 reference = AnchorReference();
    const glm::vec2 local(transform().localPosition());
    const glm::vec2 pulled = !_written || local == *_written ? _anchoredPosition : local - reference;
    // The second test catches a parent resized since the last write: the position is the asked
    // one, but the Transform still sits by the old reference and needs a push.
    if (pulled == a.anchoredPosition && local == reference + a.anchoredPosition) {
      _anchoredPosition = a.anchoredPosition;
      _written = local;
      return;
    }
  }
  SetAnchorMin(a.anchorMin);
  SetAnchorMax(a.anchorMax);
  SetPivot(a.pivot);
  SetSizeDelta(a.sizeDelta);
  SetAnchoredPosition(a.anchoredPosition);
}

void UIRect::SetAnchoredPosition(glm::vec2 v) {
  _anchoredPosition = v;
  Push();
}
void UIRect::SetAnchorMin(glm::vec2 v) {
  // Pulled while the old anchors still apply; the new ones could shift the reference and distort a
  // move made through the Transform.
  _anchoredPosition = PulledPosition();
  _anchorMin = v;
  Push();
}
void UIRect::SetAnchorMax(glm::vec2 v) {
  _anchoredPosition = PulledPosition();
  _anchorMax = v;
  Push();
}
void UIRect::SetPivot(glm::vec2 v) {
  _anchoredPosition = PulledPosition();
  _pivot = v;
  Push();
}
void UIRect::SetSizeDelta(glm::vec2 v) {
  _anchoredPosition = PulledPosition();
  _sizeDelta = v;
  Push();
}

glm::mat4 UIRect::localToScreen() const { return transform().localToWorldMatrix(); }

bool UIRect::ScreenToLocal(glm::vec2 p, glm::vec2& local) const {
  return UIGeometry::ScreenToLocal(localToScreen(), p, local);
}

bool UIRect::ContainsScreenPoint(glm::vec2 p) const { return UIGeometry::HitTest(localToScreen(), rect(), p); }

void UIRect::ScreenCorners(glm::vec2 out[4]) const {
  UIBox r = rect();
  glm::mat4 m = localToScreen();
  glm::vec2 local[4] = {r.min, {r.max.x, r.min.y}, r.max, {r.min.x, r.max.y}};
  for (int i = 0; i < 4; ++i) out[i] = glm::vec2(m * glm::vec4(local[i], 0, 1));
}

}  // namespace wf
