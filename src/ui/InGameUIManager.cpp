/*
 * Sets up the in-game screen once and then reacts to calls from play and to game events.
 * Initialize works out the touch-to-canvas mapping first, since every later reticle call uses it,
 * then lets other screen parts hook in, applies the current game mode and subscribes to state and
 * life changes. Scene references are checked before use, so a screen that lacks some of the parts
 * still works. The undo button and the kill counter each keep their own tween handle, so a new
 * animation replaces or restarts the old one.
 */
#include "ui/InGameUIManager.h"

#include <cmath>
#include <cstdio>

#include "foundation/GameDataManager.h"
#include "foundation/SaveDataManager.h"
#include "platform/input/PointerInput.h"
#include "platform/log/Log.h"
#include "platform/scene/World.h"
#include "platform/store/SettingsStore.h"
#include "platform/tween/TweenScheduler.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/UIAlphaGroup.h"
#include "platform/ui/UIEventSystem.h"
#include "platform/ui/UIText.h"
#include "ui/CustomButton.h"
#include "ui/UIReticle.h"

namespace wf {

void InGameUIManager::Describe(ComponentFields<InGameUIManager>& f) {
  f.Field("_mainCanvasGroup", &InGameUIManager::_mainCanvasGroup);
  f.Field("_canvasGroupHumanKill", &InGameUIManager::_canvasGroupHumanKill);
  f.Field("_canvasScaler", &InGameUIManager::_canvasScaler);
  f.Field("_buttonUndo", &InGameUIManager::_buttonUndo);
  f.Field("_humanKillNum", &InGameUIManager::_humanKillNum);
  f.Field("_uiReticle", &InGameUIManager::_uiReticle);
  f.Field("_score", &InGameUIManager::_score);
  f.Field("_storeBack", &InGameUIManager::_storeBack);
  f.Field("_bestScore", &InGameUIManager::_bestScore);
  f.Field("_textContinue", &InGameUIManager::_textContinue);
  f.Field("_lifeView", &InGameUIManager::_lifeView);
  f.Field("_textLife", &InGameUIManager::_textLife);
  f.Field("_endlessBattleResultUI", &InGameUIManager::_endlessBattleResultUI);
}
WF_REGISTER_COMPONENT(InGameUIManager)

namespace {
constexpr float UNDO_BUTTON_TIME = 0.07f;

void SetText(const Ref<UIText>& label, const std::string& text) {
  if (UIText* t = label.Get()) t->SetText(text);
}
void SetObjectActive(Component* c, bool on) {
  if (c) c->gameObject().SetActive(on);
}
}  // namespace

// 7 gives "007", while 1234 keeps all its digits.
std::string InGameUIManager::FormatKillNum(int num) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%03d", num);
  return buf;
}

std::string InGameUIManager::FormatLength(float length) {
  // nearbyint rounds halves to the even neighbour in the default rounding mode.
  double r = std::nearbyint(static_cast<double>(length));
  // -0.3 rounds to negative zero, which would print as "-0"; it compares equal to 0, so this
  // assignment drops the sign. For halves, 2.5 gives "2" and 3.5 gives "4".
  if (r == 0) r = 0;  // no "-0"
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.0f", r);
  return buf;
}

// Asks the pointer input first, then the UI event system, and falls back to the default size when
// the world has neither.
glm::vec2 InGameUIManager::ScreenSize() const {
  if (auto* input = world().GetSystem<PointerInput>())
    return {float(input->screenWidth()), float(input->screenHeight())};
  if (auto* ui = world().GetSystem<UIEventSystem>()) return ui->screenSize();
  return {float(PointerInput::DEFAULT_SCREEN_WIDTH), float(PointerInput::DEFAULT_SCREEN_HEIGHT)};
}

void InGameUIManager::SetShown(const Ref<GameObject>& obj, bool on) {
  if (GameObject* o = obj.Get()) o->SetActive(on);
}

UIReticle* InGameUIManager::reticle() const { return _uiReticle.Get(); }
CustomButton* InGameUIManager::buttonUndo() const { return _buttonUndo.Get(); }

void InGameUIManager::Initialize() {
  if (_isInitialize) return;
  // Set before the lists are raised, so a handler that calls Initialize again returns at once.
  _isInitialize = true;

  glm::vec2 screen = ScreenSize();
  int w = static_cast<int>(screen.x), h = static_cast<int>(screen.y);
  float refHeight = _canvasScaler ? _canvasScaler->referenceResolution().y : float(h);
  // Canvas units per screen pixel, taken from the height alone. On a 1080 x 1920 screen with a
  // reference height of 1280 it is about 0.667; without a scaler it is 1.
  _posFix = h > 0 ? refHeight / float(h) : 1.0f;
  // Moves the origin from the corner to the centre of the screen. In the same example the shift is
  // (-540, -960), so a touch at (1080, 1920) becomes (540, 960) and, scaled, (360, 640).
  _reticlePosShiftFix = glm::vec2(-(w / 2), -(h / 2));

  if (UIReticle* r = _uiReticle.Get()) r->Initialize();
  SetReticlePos(glm::vec2(w / 2, h / 2));
  UpdateReticleActive();

  _onInitialize.Raise();
  // Initialize does its work only once, so a handler added after this point is not called.
  _onInitialize.Clear();

  ChangeGameMode(GameDataManager::GetGameMode());

  if (IEndlessBattleResultUIManager* result = _endlessBattleResultUI.Value()) result->Initialize();

  GameDataManager::AddOnChangeGameState(this, [this](GameState state) {
    // The continue prompt and the life view belong to the wait before play, so they go away when
    // the state becomes main.
    if (state != GameState::main) return;
    SetObjectActive(_textContinue.Get(), false);
    SetShown(_lifeView, false);
  });

  // The prompt pulses without end, one second up to 1.05 and one second back, and the tween is
  // linked to the label's object.
  if (UIText* cont = _textContinue.Get())
    if (auto* ts = world().GetSystem<TweenScheduler>())
      ts->Scale(Ref<Transform>(&cont->transform()), 1.05f, 1.0f)
          .SetEase(Ease::InOutSine)
          .SetLoops(-1, LoopType::Yoyo)
          .SetLink(Ref<GameObject>(&cont->gameObject()));

  GameDataManager::AddOnUpdateEndlessLife(this, [this] { UpdateHumanKillView(); });

  SetText(_humanKillNum, FormatKillNum(SaveDataManager::GetHumanKillNum()));

  GameDataManager::AddOnDebugChangeUserSegment(this, [this](const std::string& name) {
    if (name != "UnlimitedMode_ON") return;
    if (UIAlphaGroup* g = _canvasGroupHumanKill.Get())
      g->SetAlpha(float(SaveDataManager::Store().GetInt("UnlimitedMode_ON", 0)));
  });
  // The stored number is used directly as the alpha: 1 shows the kill counter group, while 0 or an
  // unset key makes it invisible. The handler above repeats this when the debug segment changes.
  if (UIAlphaGroup* g = _canvasGroupHumanKill.Get())
    g->SetAlpha(float(SaveDataManager::Store().GetInt("UnlimitedMode_ON", 0)));
}

// Adds to the list despite its name: a second call keeps the first handler, and both run on a
// click.
void InGameUIManager::SetOnClickButtonUndo(std::function<void()> handler) {
  if (CustomButton* b = _buttonUndo.Get()) b->onClick.Add(std::move(handler));
}

void InGameUIManager::SetOnClickButtonUndo(Object* owner, std::function<void()> handler) {
  if (CustomButton* b = _buttonUndo.Get()) b->onClick.Add(owner, std::move(handler));
}

void InGameUIManager::SetReticlePos(glm::vec2 mousePos) {
  if (UIReticle* r = _uiReticle.Get()) r->SetPos(_posFix * (mousePos + _reticlePosShiftFix));
}

void InGameUIManager::OnClick(glm::vec2 mousePos) {
  if (UIReticle* r = _uiReticle.Get()) r->OnClick(_posFix * (mousePos + _reticlePosShiftFix));
}

void InGameUIManager::OnMouseUp() {
  if (UIReticle* r = _uiReticle.Get()) r->OnMouseUp();
}

void InGameUIManager::SetIsCatch(bool isCatch) {
  if (UIReticle* r = _uiReticle.Get()) r->SetIsCatch(isCatch);
}

// Only the label gets the rounded text, such as "12m" for 12.4; the result screen receives the
// unrounded length.
void InGameUIManager::SetTextPlayerMoveLength(float length) {
  SetText(_score, FormatLength(length) + "m");
  if (IEndlessBattleResultUIManager* result = _endlessBattleResultUI.Value())
    result->SetTextPlayerMoveLength(length);
}

// Handles only the endless and main modes; a switch to another mode leaves the screen as it is.
void InGameUIManager::ChangeGameMode(GameMode gameMode) {
  if (gameMode == GameMode::endlessBattle) {
    // The undo button is disabled as well as hidden, because an alpha of 0 changes only how the
    // group looks.
    if (CustomButton* b = _buttonUndo.Get()) b->IsEnable = false;
    if (UIAlphaGroup* g = _mainCanvasGroup.Get()) g->SetAlpha(0);
    SetObjectActive(_score.Get(), true);
    SetShown(_storeBack, true);
    SetObjectActive(_bestScore.Get(), true);
    SetObjectActive(_textContinue.Get(), true);
    SetShown(_lifeView, true);
    SetText(_textLife, std::to_string(SaveDataManager::GetEndlessLife()));
    SetText(_score, FormatLength(GameDataManager::GetPlayerMoveLength()) + "m");
    SetText(_bestScore, "BEST:" + FormatLength(SaveDataManager::GetEndlessBattleBestScore()) + "m");
  } else if (gameMode == GameMode::main) {
    if (UIAlphaGroup* g = _mainCanvasGroup.Get()) g->SetAlpha(1);
    SetObjectActive(_score.Get(), false);
    SetShown(_storeBack, false);
    SetObjectActive(_bestScore.Get(), false);
    SetObjectActive(_textContinue.Get(), false);
    SetShown(_lifeView, false);
    if (CustomButton* b = _buttonUndo.Get()) b->IsEnable = true;
  }
}

void InGameUIManager::ShowResult(bool isNewRecord) {
  SetObjectActive(_score.Get(), false);
  SetShown(_storeBack, false);
  SetObjectActive(_bestScore.Get(), false);
  if (IEndlessBattleResultUIManager* result = _endlessBattleResultUI.Value()) result->ShowResult(isNewRecord);
}

void InGameUIManager::ShowInGameUI() {
  // The debug setting holds back only the undo button; the show list is raised either way.
  if (GameDataManager::DebugIsShowUi()) ShowButtonUndo();
  _onShowUI.Raise();
}

void InGameUIManager::HideInGameUI() {
  HideButtonUndo();
  _onHideUI.Raise();
}

void InGameUIManager::ShowButtonUndo() {
  CustomButton* b = _buttonUndo.Get();
  if (!b) return;
  TweenScheduler* ts = world().GetSystem<TweenScheduler>();
  if (!ts) {
    b->transform().SetLocalScale(glm::vec3(1));
    b->IsEnable = true;
    return;
  }
  Ref<CustomButton> ref(b);
  _buttonUndoTween.Kill();
  _buttonUndoTween = ts->Scale(Ref<Transform>(&b->transform()), 1.0f, UNDO_BUTTON_TIME)
                         .SetEase(Ease::OutBack)
                         .OnComplete(Ref<Object>(b), [ref] {
                           // The button accepts presses only once it has fully grown, so a touch
                           // during the pop-in does nothing.
                           if (ref) ref->IsEnable = true;
                         });
}

void InGameUIManager::HideButtonUndo() {
  CustomButton* b = _buttonUndo.Get();
  if (!b) return;
  // Disabled before the shrinking starts, so a button on its way out cannot be pressed.
  b->IsEnable = false;
  // A pop-in still running must be stopped here, or its completion would enable the button again.
  _buttonUndoTween.Kill();
  if (TweenScheduler* ts = world().GetSystem<TweenScheduler>())
    _buttonUndoTween = ts->Scale(Ref<Transform>(&b->transform()), 0.0f, UNDO_BUTTON_TIME).SetEase(Ease::InBack);
  else
    b->transform().SetLocalScale(glm::vec3(0));
}

void InGameUIManager::UpdateReticleActive() {
  int aim = SaveDataManager::Store().GetInt("Aim_ON", 0);
  UIReticle* r = _uiReticle.Get();
  // 1 shows the reticle, 0 or an unset key hides it, and other values are logged and leave it
  // unchanged.
  if (aim == 1 || aim == 0) {
    if (r) r->gameObject().SetActive(aim == 1);
  } else {
    Log::Error("Aim_ON が0と1以外です！:" + std::to_string(aim));
  }
}

void InGameUIManager::AddOnInitialize(Object* owner, std::function<void()> handler) {
  _onInitialize.Add(owner, std::move(handler));
}
void InGameUIManager::AddOnShowUI(Object* owner, std::function<void()> handler) {
  _onShowUI.Add(owner, std::move(handler));
}
void InGameUIManager::AddOnHideUI(Object* owner, std::function<void()> handler) {
  _onHideUI.Add(owner, std::move(handler));
}

void InGameUIManager::UpdateHumanKillView() {
  UIText* label = _humanKillNum.Get();
  // The bounce, up to 1.1 and back to 1 in 0.4 s, is built on first use and kept. The flag is set
  // only after it is built, so a call made without a label or scheduler lets a later one try
  // again.
  if (!_hasHumanKillNumSeq && label) {
    if (TweenScheduler* ts = world().GetSystem<TweenScheduler>()) {
      Ref<Transform> t(&label->transform());
      _humanKillNumSeq = ts->Sequence();
      _humanKillNumSeq.Append(ts->Scale(t, 1.1f, 0.2f).SetEase(Ease::InOutBack));
      _humanKillNumSeq.Append(ts->Scale(t, 1.0f, 0.2f).SetEase(Ease::OutBack));
      // Without this the sequence would be discarded after its first run and could not be
      // restarted for the next update.
      _humanKillNumSeq.SetAutoKill(false).SetLink(Ref<GameObject>(&label->gameObject()));
      _humanKillNumSeq.Pause();
      _hasHumanKillNumSeq = true;
    }
  }
  SetText(_humanKillNum, FormatKillNum(SaveDataManager::GetHumanKillNum()));
  // Rewinds to the start, so updates in quick succession begin the bounce again and do not stack.
  _humanKillNumSeq.Restart();
}

}  // namespace wf
