/*
 * Registers the colour and the pointer flag by name, so that subclasses can inherit both fields
 * into their own lists.
 */
#include "platform/ui/UIGraphic.h"

namespace wf {

void UIGraphic::Describe(ComponentFields<UIGraphic>& f) {
  f.Field("_color", &UIGraphic::_color).Field("_raycastTarget", &UIGraphic::_raycastTarget);
}

}  // namespace wf
