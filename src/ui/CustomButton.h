// CustomButton: the pressable button of the game's screens. Delivers click, down, up and enter to
// its lists only while IsEnable is set, and bounces on press and release (scale 0.95, then back
// to 1). Its lists start empty: handlers come from code only.
#pragma once
#include "platform/scene/Behaviour.h"
#include "platform/scene/CallbackList.h"
#include "platform/scene/Reflection.h"
#include "platform/tween/TweenHandle.h"
#include "platform/ui/PointerHandlers.h"

namespace wf {

class CustomButton : public Behaviour,
                     public IPointerClickHandler,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerEnterHandler {
  WF_COMPONENT(CustomButton)

 public:
  static constexpr float PRESS_SCALE = 0.95f;
  static constexpr float BOUNCE_TIME = 0.2f;

  CallbackList<> onClick;
  CallbackList<> onPointerUp;
  CallbackList<> onPointerDown;
  CallbackList<> onPointerEnter;
  bool isCommonAnimation = true;
  bool IsEnable = true;

  void OnPointerClick(const PointerEventData& e) override;
  void OnPointerDown(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;
  void OnPointerEnter(const PointerEventData& e) override;
  // A disabled button is not selected by a press, so the press reaches nothing (as a touch on
  // nothing would) and the game's touch loop sees no UI touch either way it is configured.
  bool SelectOnPress() const override { return IsEnable && isActiveAndEnabled(); }

  void CommonPointerDownAnimation();
  void CommonPointerUpAnimation();

 protected:
  void OnDestroy() override { _scaleTween.Kill(); }

 private:
  void ScaleTo(float scale);
  TweenHandle _scaleTween;  // the bounce in progress; a new one replaces it
};

}  // namespace wf
