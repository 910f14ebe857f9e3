#include "platform/ui/Canvas.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/UIRect.h"

namespace wf {

void Canvas::Describe(ComponentFields<Canvas>& f) { f.Field("_sortingOrder", &Canvas::_sortingOrder); }
WF_REGISTER_COMPONENT(Canvas)

float Canvas::scaleFactor() const {
  auto* scaler = gameObject().GetComponent<CanvasScaler>();
  if (!scaler || !scaler->enabled()) return 1.0f;
  float s = scaler->ScaleFactor(_screenSize);
  return s > 0 ? s : 1.0f;
}

UIBox Canvas::rect() const {
  glm::vec2 half = _screenSize / scaleFactor() * 0.5f;
  return {-half, half};
}

bool Canvas::isRootCanvas() const {
  for (GameObject* p = gameObject().parent(); p; p = p->parent())
    if (p->GetComponent<Canvas>()) return false;
  return true;
}

namespace {
// Top down with each parent's rectangle in hand: asking every element for its parent's
// rectangle would walk up to the canvas again at every level. A child is passed over when
// nothing at or below it was touched since the last pass and its parent offers it the same
// rectangle as then: its sync would write nothing, and neither would any below it.
void SyncTree(GameObject& obj, const UIBox& objRect, bool all) {
  for (auto& child : obj.childObjects()) {
    Transform& t = child->transform();
    auto* r = child->GetComponent<UIRect>();
    if (!all && !t.touchedSinceLayout() && (!r || r->SyncedIn(objRect))) continue;
    // No root canvas lies below a canvas: every UIRect here follows its parent.
    if (r) r->SyncBelowCanvas(objRect);
    SyncTree(*child, r ? r->RectBelowCanvas(objRect) : UIBox{}, all);
    t.ClearTouchedSinceLayout();  // after its own writes and its children's
  }
}
}  // namespace

void Canvas::Layout(glm::vec2 screenSize) {
  _screenSize = glm::max(screenSize, glm::vec2(1.0f));
  if (!isRootCanvas()) return;
  // Only write what changed: every pose write bumps the tree's version.
  float s = scaleFactor();
  Transform& t = transform();
  const bool all = !_laidOut || _laidOutScreen != _screenSize || _laidOutScale != s;
  if (!all && !t.touchedSinceLayout()) return;
  glm::vec3 pos(_screenSize * 0.5f, 0.0f);
  if (t.localPosition() != pos) t.SetLocalPosition(pos);
  if (t.localScale() != glm::vec3(s)) t.SetLocalScale(glm::vec3(s));
  if (t.localRotation() != glm::quat(1, 0, 0, 0)) t.SetLocalRotation(glm::quat(1, 0, 0, 0));
  SyncTree(gameObject(), rect(), all);
  t.ClearTouchedSinceLayout();
  _laidOut = true;
  _laidOutScreen = _screenSize;
  _laidOutScale = s;
}

}  // namespace wf
