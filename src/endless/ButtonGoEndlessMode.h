// ButtonGoEndlessMode: the in-game button that switches between the stages and the endless run.
// Shows the stored lives and the gauge that kills fill, decides when it is shown and pressable,
// flies life icons from the gauge into the count when lives are added, and offers a rewarded ad
// for a life when none is left. Lives in the UI folder: it hooks into the in-game UI and the ads.
#pragma once
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "foundation/GameTypes.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Reflection.h"
#include "platform/tween/SequenceHandle.h"

namespace wf {

class InGameUIManager;
class CustomButton;
class UISlider;
class UIText;
class UIAlphaGroup;

class ButtonGoEndlessMode : public Behaviour {
  WF_COMPONENT(ButtonGoEndlessMode)

 public:
  void Initialize();
  // fromlife / fromGuage below 0: the stored values.
  void UpdateLifeView(bool isInitialize, int fromlife, float fromGuage, bool isAnimation);
  bool IsShowButton();
  bool IsActiveButton(bool isInitialize);
  void SetViewLife(int life);
  void SetViewGuage(float guage);
  void UpdateActiveButton(bool isActive);
  void InitLifeEffect();
  void ChangeIcon(GameMode gameMode);
  void OnGameState(GameState gameState);
  void GoEndlessBattle();
  void PlayAnimationAddLife(int fromLife, int toLife);
  void PlayAnimationIsActiveButton();
  TweenHandle TweenUpdateViewLife(float start, float to, float duration, int index);
  // The click handler.
  void OnClick();

  // ---- reads for the bot, the dump and tests
  bool IsInitialize() const { return _isInitialize; }
  bool IsShow() const { return _isShow; }
  bool IsActive() const { return _isActive; }
  int CurrentViewLife() const { return _currentViewLife; }
  int WaitViewLife() const { return _waitViewLife; }
  bool IsGuageAnimationLock() const { return _isGuageAnimationLock; }
  bool IsAddLifeAnimationPlaying() const { return _lifeUpSequence.IsActive(); }
  float ViewGuage() const;
  CustomButton* button() const;
  // The button is on screen, its object active and it takes presses.
  bool OffersPress() const;

 protected:
  void Awake() override;

 private:
  void Refresh(bool isAnimation) { UpdateLifeView(false, -1, -1, isAnimation); }
  void OnIconLanded(const Ref<Transform>& icon, int toLife);
  static void SetAlpha(const Ref<UIAlphaGroup>& g, float a);

  Ref<InGameUIManager> _inGameUIManager;
  Ref<CustomButton> _button;
  Ref<GameObject> _goEndlessIcon;
  Ref<GameObject> _goMainIcon;
  Ref<Transform> _lifeIcon;
  Ref<UISlider> _endlessLifeGuage;
  Ref<UIText> _endlessLife;
  std::vector<Ref<GameObject>> _activeObjects;
  std::vector<Ref<GameObject>> _unActiveObjects;
  Ref<Transform> _lifeEffectIconParent;
  Ref<Transform> _lifeStartPos;
  Ref<Transform> _lifeEndPos;
  Ref<UIAlphaGroup> _lifeView;
  Ref<UIAlphaGroup> _watchRewardView;
  bool _isInitialize = false;
  bool _isShow = true;
  bool _beforeisShow = false;
  bool _beforeIsActive = false;
  bool _isActive = true;
  bool _isGuageAnimationLock = false;
  int _currentViewLife = 0;
  int _waitViewLife = 0;
  SequenceHandle _lifeUpSequence;
  // The icons of the running add-life animation, in flight order, and how many have landed.
  std::shared_ptr<std::vector<Ref<Transform>>> _lifeIcons;
  int _landedIcons = 0;
};

}  // namespace wf
