/*
 * Makes the hand model marker known to the component system, with both its references bound by
 * field name.
 */
#include "web/HandSkin.h"

#include "platform/anim/Animator.h"

namespace wf {

void HandSkin::Describe(ComponentFields<HandSkin>& f) {
  f.Field("_handAnimator", &HandSkin::_handAnimator).Field("_webStartPos", &HandSkin::_webStartPos);
}
WF_REGISTER_COMPONENT(HandSkin)

Animator* HandSkin::GetHandAnimator() const { return _handAnimator.Get(); }

}  // namespace wf
