/*
 * Runs the reticle's touch animations as tweens, grouped by what has to be cancelled together:
 * tap, colour and release, the last led by a sequence. Initialize must come first, since the other
 * actions return without effect until it has run. OnClick cancels the tap and release groups and
 * starts a new tap, OnMouseUp queues the delayed release, and SetIsCatch swaps between the catch
 * and idle looks. The release also ends the catch, so it reaches into the other two groups.
 */
#include "ui/UIReticle.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/tween/TweenScheduler.h"
#include "platform/ui/UIAlphaGroup.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIRect.h"

namespace wf {

void UIReticle::Describe(ComponentFields<UIReticle>& f) {
  f.Field("_reticleRect", &UIReticle::_reticleRect);
  f.Field("_reticleCenterAlpha", &UIReticle::_reticleCenterAlpha);
  f.Field("_reticleAroundAlpha", &UIReticle::_reticleAroundAlpha);
  f.Field("_reticleCenterImage", &UIReticle::_reticleCenterImage);
  f.Field("_reticleAroundImage", &UIReticle::_reticleAroundImage);
}
WF_REGISTER_COMPONENT(UIReticle)

namespace {
constexpr float TAP_TIME = 0.28f;
constexpr float FADE_TIME = 0.3f;
const Color CATCH_CENTER_COLOR{1, 0, 0, 1};
const Color CATCH_AROUND_COLOR{1, 1, 0, 1};
// Byte values over 255: 192 gives a grey of about 0.75 and 228 an alpha of about 0.89, so the idle
// mark is slightly see-through.
const Color IDLE_CENTER_COLOR{192 / 255.0f, 192 / 255.0f, 192 / 255.0f, 228 / 255.0f};
const Color IDLE_AROUND_COLOR{1, 1, 1, 228 / 255.0f};

// Both callbacks hold a Ref, so once the group is destroyed the tween reads 0 and writes nothing.
// A null group gives an empty handle.
TweenHandle FadeGroup(TweenScheduler& ts, UIAlphaGroup* group, float to, float duration) {
  if (!group) return {};
  Ref<UIAlphaGroup> g(group);
  return ts.Fade([g] { return g ? g->alpha() : 0.0f; },
                 [g](float a) {
                   if (g) g->SetAlpha(a);
                 },
                 to, duration, Ref<Object>(group));
}

TweenHandle ColorTo(TweenScheduler& ts, UIImage* image, const Color& to, float duration) {
  if (!image) return {};
  Ref<UIImage> i(image);
  return ts.ToColor([i] { return i ? i->color() : kWhite; },
                    [i](const Color& c) {
                      if (i) i->SetColor(c);
                    },
                    to, duration, Ref<Object>(image));
}

void SetScale(Component* c, float s) {
  if (c) c->transform().SetLocalScale(glm::vec3(s));
}
}  // namespace

// Each handle leaves the list before its tween is killed, so the list never holds a handle that
// was already killed here.
void UIReticle::KillGroup(std::vector<TweenHandle>& tweens) {
  while (!tweens.empty()) {
    TweenHandle t = tweens.back();
    tweens.pop_back();
    t.Kill();
  }
}

void UIReticle::Initialize() {
  _releaseTweens.clear();
  _tweens.clear();
  _colorTweens.clear();
  _isInitialize = true;
}

void UIReticle::SetPos(glm::vec2 pos) {
  if (!_isInitialize) return;
  if (UIRect* r = _reticleRect.Get()) r->SetAnchoredPosition(pos);
}

// The sequence goes first because its callback is what adds the fades. The fades run outside the
// sequence, so killing it alone would leave them going.
void UIReticle::ResetReleaseSeuence() {
  if (!_isInitialize) return;
  _releaseSequence.Kill();
  _releaseSequence = SequenceHandle();
  KillGroup(_releaseTweens);
}

void UIReticle::ResetTapSeuence() {
  if (!_isInitialize) return;
  KillGroup(_tweens);
}

void UIReticle::ResetColorTweens() {
  if (!_isInitialize) return;
  KillGroup(_colorTweens);
}

// Running tweens are stopped before the start values are set, otherwise they could overwrite them.
// The centre shows at once while the ring fades in from 0, and both shrink from 2 to 0.8, dipping
// slightly below it because of OutBack.
void UIReticle::OnClick(glm::vec2 pos) {
  if (!_isInitialize) return;
  ResetReleaseSeuence();
  ResetTapSeuence();
  SetPos(pos);
  UIAlphaGroup* center = _reticleCenterAlpha.Get();
  UIAlphaGroup* around = _reticleAroundAlpha.Get();
  if (center) center->SetAlpha(1);
  if (around) around->SetAlpha(0);
  SetScale(center, 2);
  SetScale(around, 2);
  if (TweenScheduler* ts = world().GetSystem<TweenScheduler>()) {
    if (around) {
      _tweens.push_back(FadeGroup(*ts, around, 1, TAP_TIME).From(0.0f));
      _tweens.push_back(ts->Scale(Ref<Transform>(&around->transform()), 0.8f, TAP_TIME).SetEase(Ease::OutBack));
    }
    if (center)
      _tweens.push_back(ts->Scale(Ref<Transform>(&center->transform()), 0.8f, TAP_TIME).SetEase(Ease::OutBack));
  }
  // Allows one release for this touch; OnMouseUp sets the flag again as it starts, not when the
  // fade ends.
  _isCompReleaseAnimation = false;
}

void UIReticle::OnMouseUp() {
  if (!_isInitialize || _isCompReleaseAnimation) return;
  _isCompReleaseAnimation = true;
  ResetReleaseSeuence();
  TweenScheduler* ts = world().GetSystem<TweenScheduler>();
  if (!ts) return;
  Ref<UIReticle> self(this);
  _releaseSequence = ts->Sequence();
  _releaseSequence.AppendInterval(RELEASE_WAIT_TIME);
  // Runs after the 0.4 s wait, so the catch look lasts until then. The tap tweens are stopped here
  // because they drive the same alpha and scale as the release.
  _releaseSequence.AppendCallback(Ref<Object>(this), [self] {
    UIReticle* r = self.Get();
    if (!r) return;
    KillGroup(r->_tweens);
    r->SetIsCatch(false);
    TweenScheduler* s = r->world().GetSystem<TweenScheduler>();
    if (!s) return;
    if (UIAlphaGroup* c = r->_reticleCenterAlpha.Get())
      r->_releaseTweens.push_back(FadeGroup(*s, c, 0, FADE_TIME).From(1.0f));
    if (UIAlphaGroup* a = r->_reticleAroundAlpha.Get())
      r->_releaseTweens.push_back(FadeGroup(*s, a, 0, FADE_TIME).From(1.0f));
  });
  // Appended after the callback, so the ring grows to 3 during the same 0.3 s in which the fades
  // run; the whole release takes 0.7 s.
  if (UIAlphaGroup* around = _reticleAroundAlpha.Get())
    _releaseSequence.Append(
        ts->Scale(Ref<Transform>(&around->transform()), 3.0f, FADE_TIME).SetEase(Ease::InBack));
}

// The colour group also carries the rectangle's scale and the ring's turn, so a change of state
// cancels all of them before starting new ones.
void UIReticle::SetIsCatch(bool isCatch) {
  if (!_isInitialize || isCatch == _isCatch) return;
  _isCatch = isCatch;
  ResetColorTweens();
  TweenScheduler* ts = world().GetSystem<TweenScheduler>();
  UIImage* center = _reticleCenterImage.Get();
  UIImage* around = _reticleAroundImage.Get();
  UIRect* rect = _reticleRect.Get();
  if (isCatch) {
    // Starting at -30 makes the turn to 90 cover 120 degrees, which is below 180, so the shortest
    // way keeps the intended direction.
    if (around) around->transform().SetLocalEulerAngles(glm::vec3(0, 0, -30));
    if (!ts) return;
    if (center) _colorTweens.push_back(ColorTo(*ts, center, CATCH_CENTER_COLOR, 0.001f));
    if (around) _colorTweens.push_back(ColorTo(*ts, around, CATCH_AROUND_COLOR, 0.001f));
    if (rect)
      _colorTweens.push_back(
          ts->Scale(Ref<Transform>(&rect->transform()), 0.75f, TAP_TIME).SetEase(Ease::OutBack));
    if (around)
      _colorTweens.push_back(
          ts->LocalRotate(Ref<Transform>(&around->transform()), glm::vec3(0, 0, 90), 0.4f, RotateMode::Shortest)
              .SetEase(Ease::OutBack));
  } else {
    // The ring's angle snaps back, while colours and scale ease over 0.28 s; on a catch the
    // colours change almost at once instead.
    if (around) around->transform().SetLocalEulerAngles(glm::vec3(0.0f));
    if (!ts) return;
    if (center) _colorTweens.push_back(ColorTo(*ts, center, IDLE_CENTER_COLOR, TAP_TIME));
    if (around) _colorTweens.push_back(ColorTo(*ts, around, IDLE_AROUND_COLOR, TAP_TIME));
    if (rect)
      _colorTweens.push_back(ts->Scale(Ref<Transform>(&rect->transform()), 1.0f, TAP_TIME).SetEase(Ease::OutBack));
  }
}

}  // namespace wf
