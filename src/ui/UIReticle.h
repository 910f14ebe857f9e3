// UIReticle: the aiming mark under the finger: a centre dot and a ring, each in its own alpha
// group. Owns the short animations of a touch: the tap (shrink into place, ring fades in), the
// catch (red and yellow, shrink, ring spins) and the release (after 0.4 s the mark fades out).
#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Reflection.h"
#include "platform/tween/SequenceHandle.h"
#include "platform/tween/TweenHandle.h"

namespace wf {

class UIRect;
class UIAlphaGroup;
class UIImage;

class UIReticle : public Behaviour {
  WF_COMPONENT(UIReticle)

 public:
  static constexpr float RELEASE_WAIT_TIME = 0.4f;

  void Initialize();
  // Anchored position of the mark (UI units, origin at the screen centre).
  void SetPos(glm::vec2 pos);
  void OnClick(glm::vec2 pos);
  // At most once per touch.
  void OnMouseUp();
  // Only acts when the value changes.
  void SetIsCatch(bool isCatch);
  void ResetReleaseSeuence();
  void ResetTapSeuence();
  void ResetColorTweens();

  bool IsInitialize() const { return _isInitialize; }
  bool IsCatch() const { return _isCatch; }
  bool IsCompReleaseAnimation() const { return _isCompReleaseAnimation; }

 private:
  static void KillGroup(std::vector<TweenHandle>& tweens);

  Ref<UIRect> _reticleRect;
  Ref<UIAlphaGroup> _reticleCenterAlpha;
  Ref<UIAlphaGroup> _reticleAroundAlpha;
  Ref<UIImage> _reticleCenterImage;
  Ref<UIImage> _reticleAroundImage;
  SequenceHandle _releaseSequence;
  std::vector<TweenHandle> _releaseTweens;
  std::vector<TweenHandle> _tweens;
  std::vector<TweenHandle> _colorTweens;
  bool _isCatch = false;
  bool _isCompReleaseAnimation = false;
  bool _isInitialize = false;
};

}  // namespace wf
