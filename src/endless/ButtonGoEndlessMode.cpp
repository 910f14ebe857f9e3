/*
 * Runs the button that takes the player from the stages into the endless run and back. Game events
 * registered in Initialize mostly lead to UpdateLifeView, which works out anew whether the button
 * is shown and pressable, then flies in new lives, jumps to the new count or slides the gauge. Two
 * counts steer that choice: _currentViewLife is the number on the label, _waitViewLife the number
 * the view is already heading for. Initialize has to run first, since UpdateLifeView returns at
 * once until it has. The first-open flag makes the view start from 0 lives until one life flight
 * has fully landed.
 */
#include "endless/ButtonGoEndlessMode.h"

#include <cmath>
#include <random>

#include "endless/EndlessBattleSubManager.h"
#include "foundation/GameDataManager.h"
#include "foundation/InGameMainEventManager.h"
#include "foundation/SaveDataManager.h"
#include "platform/scene/World.h"
#include "platform/store/SettingsStore.h"
#include "platform/tween/TweenScheduler.h"
#include "platform/ui/UIAlphaGroup.h"
#include "platform/ui/UISlider.h"
#include "platform/ui/UIText.h"
#include "services/AdsGameEventManager.h"
#include "stages/StageManager.h"
#include "ui/CustomButton.h"
#include "ui/InGameUIManager.h"

namespace wf {

void ButtonGoEndlessMode::Describe(ComponentFields<ButtonGoEndlessMode>& f) {
  f.Field("_inGameUIManager", &ButtonGoEndlessMode::_inGameUIManager);
  f.Field("_button", &ButtonGoEndlessMode::_button);
  f.Field("_goEndlessIcon", &ButtonGoEndlessMode::_goEndlessIcon);
  f.Field("_goMainIcon", &ButtonGoEndlessMode::_goMainIcon);
  f.Field("_lifeIcon", &ButtonGoEndlessMode::_lifeIcon);
  f.Field("_endlessLifeGuage", &ButtonGoEndlessMode::_endlessLifeGuage);
  f.Field("_endlessLife", &ButtonGoEndlessMode::_endlessLife);
  f.Field("_activeObjects", &ButtonGoEndlessMode::_activeObjects);
  f.Field("_unActiveObjects", &ButtonGoEndlessMode::_unActiveObjects);
  f.Field("_lifeEffectIconParent", &ButtonGoEndlessMode::_lifeEffectIconParent);
  f.Field("_lifeStartPos", &ButtonGoEndlessMode::_lifeStartPos);
  f.Field("_lifeEndPos", &ButtonGoEndlessMode::_lifeEndPos);
  f.Field("_lifeView", &ButtonGoEndlessMode::_lifeView);
  f.Field("_watchRewardView", &ButtonGoEndlessMode::_watchRewardView);
}
WF_REGISTER_COMPONENT(ButtonGoEndlessMode)

namespace {
// Stays false until OnIconLanded writes the key after the last icon of a life flight.
bool FirstOpenDone() { return SaveDataManager::Store().GetInt("isDirectFirstOpenEndlessBattle", 0) != 0; }
bool StoredFlagOn(const char* key) { return SaveDataManager::Store().GetInt(key, 0) != 0; }
// No endless stage to load: the mode is not offered at all.
bool EndlessStageExists(const World& world) {
  if (EndlessBattleSubManager::IsUnavailable()) return false;
  StageManager* stages = world.FindComponent<StageManager>();
  // A world without a StageManager counts as having the stage; only a manager that denies it hides
  // the mode.
  return !stages || stages->HasEndlessStage();
}
}  // namespace

void ButtonGoEndlessMode::SetAlpha(const Ref<UIAlphaGroup>& g, float a) {
  if (UIAlphaGroup* group = g.Get()) group->SetAlpha(a);
}

// Set-up waits for the in-game UI, so nothing here registers for game events before that UI is
// initialized.
void ButtonGoEndlessMode::Awake() {
  if (InGameUIManager* ui = _inGameUIManager.Get()) ui->AddOnInitialize(this, [this] { Initialize(); });
}

void ButtonGoEndlessMode::Initialize() {
  // A second pass would add every handler below again, and one click would then run OnClick twice.
  if (_isInitialize) return;
  GameDataManager::AddOnDebugChangeUserSegment(this, [this](const std::string& name) {
    if (name == "UnlimitedMode_ON") Refresh(true);
  });
  ChangeIcon(GameDataManager::GetGameMode());
  if (CustomButton* b = _button.Get()) b->onClick.Add(this, [this] { OnClick(); });
  GameDataManager::AddOnChangeGameMode(this, [this](GameMode m) { ChangeIcon(m); });
  GameDataManager::AddOnChangeGameState(this, [this](GameState s) { OnGameState(s); });
  GameDataManager::AddOnStageStart(this, [this] { Refresh(true); });
  GameDataManager::AddOnMainGameStart(this, [this](bool) { Refresh(true); });
  GameDataManager::AddOnUpdateEndlessLife(this, [this] { Refresh(true); });

  // _isShow still has its default of true here; UpdateLifeView below replaces both values with
  // computed ones.
  _isActive = IsActiveButton(false);
  // Primed so that a button visible from the start is not taken for one that has just appeared.
  _beforeisShow = IsShowButton();
  _currentViewLife = _waitViewLife = SaveDataManager::GetEndlessLife();
  // Before the first open the label starts at 0 even if lives are stored. With 1 stored and the
  // button shown, UpdateLifeView(true, ...) also brings _waitViewLife down to 0, so the next
  // animated refresh sees 0 < 1 and flies the life in.
  SetViewLife(FirstOpenDone() ? SaveDataManager::GetEndlessLife() : 0);

  // Has to be set before the next call, which does nothing while it is false.
  _isInitialize = true;
  UpdateLifeView(true, -1, -1, true);
  _lifeUpSequence = SequenceHandle();

  // The gauge stays off until PlayAnimationAddLife switches it on.
  if (!FirstOpenDone())
    if (UISlider* g = _endlessLifeGuage.Get()) g->gameObject().SetActive(false);
  InitLifeEffect();
  // The handler registered above hears only later changes, so the current state is applied by
  // hand.
  OnGameState(GameDataManager::GetGameState());
}

// More than a query: it also switches the life effect icon on or off and ends a running life
// flight once the main game has started. The tests run from strongest to weakest, and the first
// that applies decides.
bool ButtonGoEndlessMode::IsShowButton() {
  GameObject* icon = _lifeEffectIconParent ? &_lifeEffectIconParent->gameObject() : nullptr;
  if (!StoredFlagOn("UnlimitedMode_ON") || !EndlessStageExists(world())) {
    if (icon) icon->SetActive(false);
    return false;
  }
  if (icon) icon->SetActive(true);
  // The debug switch skips the mode, state and stage tests below, but not the stored flag and the
  // stage check above.
  if (GameDataManager::DebugEndlessUnLimit()) return true;
  if (GameDataManager::GetGameMode() == GameMode::endlessBattle)
    return GameDataManager::GetGameState() == GameState::startWait;
  if (GameDataManager::IsMainGameStart()) {
    _lifeUpSequence.Kill(true);
    if (_lifeEffectIconParent) _lifeEffectIconParent->SetLocalScale(glm::vec3(0.0f));
    return false;
  }
  // The limit is inclusive: with a limit of 10, stage 10 shows the button and stage 9 does not.
  return SaveDataManager::GetCurrentStage() >= GameDataManager::ShowEndlessBattleButtonStage();
}

// Decides whether a press is accepted and, on most paths, whether the life count or the ad offer
// is visible. It goes by the displayed count, not the stored one. With 2 lives displayed it shows
// the count and returns true; with 0 it returns true with the ad offer if Rewarded_Life_ON is set,
// otherwise false with the count.
bool ButtonGoEndlessMode::IsActiveButton(bool isInitialize) {
  if (GameDataManager::DebugEndlessUnLimit()) {
    SetAlpha(_lifeView, 1);
    SetAlpha(_watchRewardView, 0);
    return true;
  }
  // Reads the field, so UpdateLifeView must assign _isShow before it calls this.
  if (!_isShow) return false;
  // Going back to the stages costs no life, so the count does not matter here.
  if (GameDataManager::GetGameMode() == GameMode::endlessBattle) return true;
  if (_currentViewLife > 0) {
    SetAlpha(_lifeView, 1);
    SetAlpha(_watchRewardView, 0);
    return true;
  }
  // Keeps the ad offer from appearing during set-up before the first open.
  if (isInitialize && !FirstOpenDone()) return false;
  if (StoredFlagOn("Rewarded_Life_ON")) {
    SetAlpha(_lifeView, 0);
    SetAlpha(_watchRewardView, 1);
    return true;
  }
  SetAlpha(_lifeView, 1);
  SetAlpha(_watchRewardView, 0);
  return false;
}

// Changes the display only, not the saved lives. The field is written first because IsActiveButton
// reads it.
void ButtonGoEndlessMode::SetViewLife(int life) {
  _currentViewLife = life;
  if (UIText* t = _endlessLife.Get()) t->SetText(std::to_string(life));
  UpdateActiveButton(IsActiveButton(false));
}

void ButtonGoEndlessMode::SetViewGuage(float guage) {
  if (UISlider* g = _endlessLifeGuage.Get()) g->SetValueWithoutNotify(guage);
}

CustomButton* ButtonGoEndlessMode::button() const { return _button.Get(); }

float ButtonGoEndlessMode::ViewGuage() const { return _endlessLifeGuage ? _endlessLifeGuage->value() : 0.0f; }

// Writes the scale outright, which also brings the button back from the zero scale that
// UpdateLifeView uses to hide it.
void ButtonGoEndlessMode::UpdateActiveButton(bool isActive) {
  _isActive = isActive;
  if (CustomButton* b = _button.Get()) {
    b->IsEnable = isActive;
    b->transform().SetLocalScale(glm::vec3(isActive ? 1.0f : 0.9f));
  }
  for (const Ref<GameObject>& o : _activeObjects)
    if (GameObject* g = o.Get()) g->SetActive(isActive);
  for (const Ref<GameObject>& o : _unActiveObjects)
    if (GameObject* g = o.Get()) g->SetActive(!isActive);
}

// Brings the view in line with the given or stored values. A shown button takes one of three
// paths: lives gained with animation start a flight, any other change of count or an unanimated
// call jumps, and an unchanged count only slides the gauge.
void ButtonGoEndlessMode::UpdateLifeView(bool isInitialize, int fromlife, float fromGuage, bool isAnimation) {
  if (!_isInitialize) return;
  if (fromlife < 0) fromlife = SaveDataManager::GetEndlessLife();
  if (fromGuage < 0) fromGuage = SaveDataManager::GetEndlessLifeGuage();
  const bool first = FirstOpenDone();

  _isShow = IsShowButton();
  _isActive = IsActiveButton(isInitialize);
  // With no flight running nothing else would release the lock, and the gauge would stay frozen.
  if (!IsAddLifeAnimationPlaying()) _isGuageAnimationLock = false;
  const int toLife = isInitialize && !first ? 0 : fromlife;
  // Read before anything below moves the gauge, so a tween starts from what the player sees.
  const float shown = ViewGuage();

  if (_isShow) {
    if (_waitViewLife < toLife && isAnimation) {
      // Lives gained during a flight leave _waitViewLife alone, so a later refresh still finds the
      // gap and animates it.
      if (!IsAddLifeAnimationPlaying()) {
        _isGuageAnimationLock = true;
        PlayAnimationAddLife(_currentViewLife, toLife);
        // Moved at once, while the label waits for the landing: going from 2 to 3, _waitViewLife
        // is 3 and _currentViewLife still 2.
        _waitViewLife = toLife;
      }
    } else if (toLife != _waitViewLife || !isAnimation) {
      SetViewLife(toLife);
      _waitViewLife = toLife;
      InitLifeEffect();
      // SetViewLife has just renewed _isActive for the new count, so this is no longer the value
      // computed at the top.
      UpdateActiveButton(_isActive);
      SetViewGuage(isInitialize && !first ? 0.0f : fromGuage);
    } else if (!_isGuageAnimationLock) {
      // A gauge that went down (an undo) moves back at the same pace as one going up.
      const float stored = SaveDataManager::GetEndlessLifeGuage();
      // The duration equals the distance, which gives a constant speed: 0.2 to 0.7 takes 0.5.
      TweenUpdateViewLife(shown, stored, std::fabs(stored - shown), 0);
      InitLifeEffect();
      UpdateActiveButton(_isActive);
    }
  } else {
    _lifeUpSequence.Kill(true);
    // While hidden, the gauge goes to the stored value if the count is unchanged, to full if lives
    // were gained and to empty if they were lost. _waitViewLife is not touched, so a gain is still
    // flown in once the button shows again.
    float target = 0;
    if (toLife == _waitViewLife)
      target = SaveDataManager::GetEndlessLifeGuage();
    else if (_waitViewLife < toLife)
      target = 1;
    TweenUpdateViewLife(shown, target, std::fabs(target - shown), 0);
    // Hidden by scale, because the active state of the button's object belongs to OnGameState.
    if (CustomButton* b = _button.Get()) b->transform().SetLocalScale(glm::vec3(0.0f));
  }

  // Pops only on a change from inactive to active or from hidden to shown, not on every refresh.
  if ((!_beforeIsActive && _isActive) || (!_beforeisShow && _isShow)) PlayAnimationIsActiveButton();
  _beforeIsActive = _isActive;
  _beforeisShow = _isShow;
}

// Slides the gauge linearly. Without a gauge or scheduler the value is set at once and the handle
// returned is empty.
TweenHandle ButtonGoEndlessMode::TweenUpdateViewLife(float start, float to, float duration, int index) {
  (void)index;
  UISlider* gauge = _endlessLifeGuage.Get();
  TweenScheduler* ts = world().GetSystem<TweenScheduler>();
  if (!gauge || !ts) {
    SetViewGuage(to);
    return {};
  }
  Ref<UISlider> g(gauge);
  return ts
      ->Float(
          start, to, duration,
          [g](float v) {
            if (g) g->SetValueWithoutNotify(v);
          },
          Ref<Object>(gauge))
      .SetEase(Ease::Linear)
      .SetLink(Ref<GameObject>(&gauge->gameObject()));
}

// Plays one gauge fill per life, each throwing out an icon, then sends the icons to the counter
// one after another. The label changes only when icons land, in OnIconLanded.
void ButtonGoEndlessMode::PlayAnimationAddLife(int fromLife, int toLife) {
  TweenScheduler* ts = world().GetSystem<TweenScheduler>();
  Transform* parentIcon = _lifeEffectIconParent.Get();
  const int n = toLife - fromLife;
  if (!ts || !parentIcon || n < 1) {
    SetViewLife(toLife);
    // The caller took the lock before calling, so this early way out has to give it back.
    _isGuageAnimationLock = false;
    return;
  }
  SequenceHandle seq = ts->Sequence();
  _lifeUpSequence = seq;
  _lifeIcons = std::make_shared<std::vector<Ref<Transform>>>();
  _landedIcons = 0;
  if (!FirstOpenDone()) seq.AppendInterval(0.7f);
  // The sum 1 + 0.9 + 0.81 + ... over n terms, used to speed up the fills as lives grow. One life
  // gives 1; three give 2.71, so a full fill takes about 0.37 and all three about 1.11 instead of
  // 3.
  const float S = (1.0f - std::pow(0.9f, float(n))) / (1.0f - 0.9f);
  if (UISlider* g = _endlessLifeGuage.Get()) g->gameObject().SetActive(true);

  const glm::vec3 startPos = _lifeStartPos ? _lifeStartPos->position() : parentIcon->position();
  std::uniform_real_distribution<float> angle(0.0f, 360.0f), radius(50.0f, 100.0f);
  Ref<ButtonGoEndlessMode> self(this);
  for (int k = fromLife; k < toLife; ++k) {
    const int i = k - fromLife;
    // The first fill carries on from the gauge's present value; later ones start empty because the
    // callback below resets it.
    const float start = i == 0 ? ViewGuage() : 0.0f;
    // The first life uses the scene's own icon and the others use clones, a difference
    // OnIconLanded relies on.
    Transform* icon = parentIcon;
    if (i > 0) {
      GameObject* clone = world().Clone(parentIcon->gameObject(), parentIcon->parent());
      icon = clone ? &clone->transform() : nullptr;
    }
    // A life without an icon is left out of _lifeIcons too, so the landing count still adds up.
    if (!icon) continue;
    Ref<Transform> iconRef(icon);
    _lifeIcons->push_back(iconRef);
    icon->SetPosition(startPos);
    icon->SetLocalScale(glm::vec3(0.0f));
    const float theta = glm::radians(angle(world().random()));
    const float r = radius(world().random());
    // A random direction at a distance of 50 to 100 from the start, so the icons spread out before
    // they fly.
    const glm::vec3 scatter = startPos + glm::vec3(r * std::cos(theta), r * std::sin(theta), 0.0f);

    seq.Append(TweenUpdateViewLife(start, 1.0f, (1.0f - start) / S, i));
    const bool last = k >= toLife - 1;
    seq.AppendCallback(Ref<Object>(this), [this, ts, iconRef, scatter, last] {
      SetViewGuage(0);
      if (iconRef) {
        Ref<GameObject> link(&iconRef->gameObject());
        ts->Scale(iconRef, 1.0f, 0.4f).SetEase(Ease::OutBack).SetLink(link);
        ts->Move(iconRef, scatter, 0.7f).SetEase(Ease::OutCubic).SetLink(link);
      }
      // The gauge is free after the last fill, although the icons have yet to fly.
      if (last) _isGuageAnimationLock = false;
    });
    seq.AppendInterval(0.1f);
  }
  const glm::vec3 endPos = _lifeEndPos ? _lifeEndPos->position() : startPos;
  auto icons = _lifeIcons;
  for (const Ref<Transform>& iconRef : *icons) {
    // These tweens run outside the sequence, which moves on after 0.1 while a flight takes 0.6.
    // The end of the sequence therefore does not mean that the icons have landed; _landedIcons
    // tracks that.
    seq.AppendCallback(Ref<Object>(this), [this, ts, iconRef, endPos, toLife] {
      if (!iconRef) return;
      Ref<GameObject> link(&iconRef->gameObject());
      ts->Scale(iconRef, 0.45f, 0.6f).SetEase(Ease::InQuad).SetLink(link);
      ts->Move(iconRef, endPos, 0.6f)
          .SetEase(Ease::InBack)
          .SetLink(link)
          .OnComplete(Ref<Object>(this), [this, iconRef, toLife] { OnIconLanded(iconRef, toLife); });
    });
    seq.AppendInterval(0.1f);
  }
  // Covers a flight cut short before its last fill, which would otherwise leave the gauge locked.
  seq.OnKill(Ref<Object>(this), [this] { _isGuageAnimationLock = false; });
}

// Each landing sets the final count, so going from 0 to 3 the label reads 3 at the first icon. The
// steps after the count test run once, at the last landing.
void ButtonGoEndlessMode::OnIconLanded(const Ref<Transform>& icon, int toLife) {
  SetViewLife(toLife);
  const int total = _lifeIcons ? static_cast<int>(_lifeIcons->size()) : 0;
  if (Transform* t = icon.Get()) {
    if (t == _lifeEffectIconParent.Get()) {
      // The scene's own icon is needed for the next flight, so it is shrunk; clones are destroyed.
      t->SetLocalScale(glm::vec3(0.0f));
    } else {
      world().Destroy(&t->gameObject());
    }
  }
  PlayAnimationIsActiveButton();
  if (++_landedIcons < total) return;
  // Released before the update, which does not slide the gauge to its stored value while the lock
  // is held.
  _isGuageAnimationLock = false;
  UpdateLifeView(false, toLife, ViewGuage(), true);
  SaveDataManager::Store().SetInt("isDirectFirstOpenEndlessBattle", 1);
}

void ButtonGoEndlessMode::PlayAnimationIsActiveButton() {
  CustomButton* b = _button.Get();
  TweenScheduler* ts = world().GetSystem<TweenScheduler>();
  if (!b || !ts) return;
  Ref<Transform> t(&b->transform());
  // Taken before the scale is overwritten, so the overshoot follows the earlier size: from 1 the
  // button goes 0.9, 1.1, 1.
  const glm::vec3 s = t->localScale();
  t->SetLocalScale(glm::vec3(0.9f));
  SequenceHandle seq = ts->Sequence();
  seq.Append(ts->Scale(t, 1.1f * s, 0.3f).SetEase(Ease::InOutBack));
  seq.Append(ts->Scale(t, 1.0f, 0.3f).SetEase(Ease::OutBack));
  seq.SetLink(Ref<GameObject>(&b->gameObject()));
}

void ButtonGoEndlessMode::InitLifeEffect() {
  if (Transform* icon = _lifeEffectIconParent.Get()) {
    if (_lifeStartPos) icon->SetPosition(_lifeStartPos->position());
    icon->SetLocalScale(glm::vec3(0.0f));
  }
}

// Shows the icon of the mode a press leads to, not the current one. Modes other than these two
// leave the icons as they are.
void ButtonGoEndlessMode::ChangeIcon(GameMode gameMode) {
  auto set = [](const Ref<GameObject>& o, bool on) {
    if (GameObject* g = o.Get()) g->SetActive(on);
  };
  if (gameMode == GameMode::main) {
    set(_goMainIcon, false);
    set(_goEndlessIcon, true);
  } else if (gameMode == GameMode::endlessBattle) {
    set(_goMainIcon, true);
    set(_goEndlessIcon, false);
  }
}

// In startWait the button's object is active in either mode; in the main state only outside the
// endless run.
void ButtonGoEndlessMode::OnGameState(GameState gameState) {
  const bool on = gameState == GameState::startWait ||
                  (gameState == GameState::main && GameDataManager::GetGameMode() == GameMode::main);
  if (CustomButton* b = _button.Get()) b->gameObject().SetActive(on);
}

// Neither checks nor spends a life; OnClick makes sure there is one first.
void ButtonGoEndlessMode::GoEndlessBattle() {
  if (InGameMainEventManager* events = GameDataManager::InGameMainEvent())
    events->ChangeGameMode(GameMode::endlessBattle);
  _lifeUpSequence.Kill(true);
}

void ButtonGoEndlessMode::OnClick() {
  if (GameDataManager::GetGameMode() == GameMode::endlessBattle) {
    if (InGameMainEventManager* events = GameDataManager::InGameMainEvent())
      events->ChangeGameMode(GameMode::main);
    Refresh(false);
  } else if (SaveDataManager::GetEndlessLife() > 0) {
    GoEndlessBattle();
  } else {
    // The ad can finish after this button is gone, so the callback holds a Ref and tests it.
    Ref<ButtonGoEndlessMode> self(this);
    AdsGameEventManager::OnShowRewardAd(
        [self] {
          if (!self) return;
          GameDataManager::AddEndlessLife(1);
          // Not animated, because the run starts on the next line.
          self->Refresh(false);
          self->GoEndlessBattle();
        },
        nullptr);
  }
}

bool ButtonGoEndlessMode::OffersPress() const {
  // _isShow is tested by itself because a hidden button is only scaled to zero and its object may
  // still be active.
  const CustomButton* b = _button.Get();
  return _isInitialize && _isShow && _isActive && b && b->gameObject().activeInHierarchy() && b->IsEnable;
}

}  // namespace wf
