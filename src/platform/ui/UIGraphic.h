// UIGraphic: the base of every UI element that draws (images, text labels): a colour and
// whether the element catches the pointer. Subclasses draw themselves through a UIPainter in
// screen pixels, given the alpha of the groups above them.
#pragma once
#include "platform/scene/Color.h"
#include "platform/scene/Component.h"
#include "platform/scene/Reflection.h"

namespace wf {

class UIPainter;
class UIRect;

class UIGraphic : public Component {
  WF_COMPONENT(UIGraphic)

 public:
  Color color() const { return _color; }
  void SetColor(const Color& c) { _color = c; }
  bool raycastTarget() const { return _raycastTarget; }
  void SetRaycastTarget(bool on) { _raycastTarget = on; }

  // Draws the element at its rectangle; groupAlpha multiplies the colour's alpha.
  virtual void Draw(UIPainter& painter, const UIRect& rect, float groupAlpha) const = 0;

 protected:
  UIGraphic() = default;
  Color _color = kWhite;
  bool _raycastTarget = true;
};

}  // namespace wf
