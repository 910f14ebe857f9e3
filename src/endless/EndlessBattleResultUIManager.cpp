/*
 * Plays the result screen of an endless run and leads from it back into the game. ShowResult
 * resets the parts and builds the intro sequence, SeqToContinueWait then brings in the continue
 * prompt and button, and Continue hides it all and restarts play. _state links these steps: a
 * press cuts the intro short only during animation, and continueWait keeps the prompt from being
 * started twice. Initialize must run once for the continue button to respond.
 */
#include "endless/EndlessBattleResultUIManager.h"

#include <cmath>
#include <cstdio>

#include "foundation/GameDataManager.h"
#include "foundation/InGameMainEventManager.h"
#include "foundation/SaveDataManager.h"
#include "platform/input/PointerInput.h"
#include "platform/scene/World.h"
#include "platform/tween/TweenScheduler.h"
#include "platform/ui/UIAlphaGroup.h"
#include "platform/ui/UIEventSystem.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/UIText.h"
#include "ui/CustomButton.h"

namespace wf {

void EndlessBattleResultUIManager::Describe(ComponentFields<EndlessBattleResultUIManager>& f) {
  f.Field("_textFinish", &EndlessBattleResultUIManager::_textFinish);
  f.Field("_blackBackBig", &EndlessBattleResultUIManager::_blackBackBig);
  f.Field("_blackBackSmall", &EndlessBattleResultUIManager::_blackBackSmall);
  f.Field("_score", &EndlessBattleResultUIManager::_score);
  f.Field("_textContinue", &EndlessBattleResultUIManager::_textContinue);
  f.Field("_continueButton", &EndlessBattleResultUIManager::_continueButton);
  f.Field("_textNewRecord", &EndlessBattleResultUIManager::_textNewRecord);
  f.Field("_lifeView", &EndlessBattleResultUIManager::_lifeView);
  f.Field("_textLife", &EndlessBattleResultUIManager::_textLife);
}
WF_REGISTER_COMPONENT(EndlessBattleResultUIManager)

namespace {
// Turns a missing component into an empty Ref, so the sequences below can name optional parts
// without testing each one.
Ref<Transform> T(Component* c) { return c ? Ref<Transform>(&c->transform()) : Ref<Transform>(); }
Ref<GameObject> Obj(Component* c) { return c ? Ref<GameObject>(&c->gameObject()) : Ref<GameObject>(); }
void SetScale(Component* c, const glm::vec3& s) {
  if (c) c->transform().SetLocalScale(s);
}
// scoreText returns a reference, so the fallback has to outlive the call.
const std::string kEmpty;
}  // namespace

void EndlessBattleResultUIManager::Show(Component* c, bool on) {
  if (c) c->gameObject().SetActive(on);
}

// Takes the height from the pointer input, then from the UI system, then from a fixed default.
float EndlessBattleResultUIManager::ScreenHeight() const {
  if (auto* input = world().GetSystem<PointerInput>()) return float(input->screenHeight());
  if (auto* ui = world().GetSystem<UIEventSystem>()) return ui->screenSize().y;
  return float(PointerInput::DEFAULT_SCREEN_HEIGHT);
}

void EndlessBattleResultUIManager::Initialize() {
  _state = ResultState::hide;
  InitView();
  // Initialize may run again to reset the view, but the click handler is added only once, or one
  // press would continue twice.
  if (!_isContinueRegistered)
    if (CustomButton* b = _continueButton.Get()) {
      b->onClick.Add(this, [this] { Continue(); });
      _isContinueRegistered = true;
    }
}

// Most parts are hidden by switching their objects off. The record badge and the life view are
// hidden by scale alone, as the sequences only ever scale them; the life view keeps its height of
// 1 and so opens sideways.
void EndlessBattleResultUIManager::InitView() {
  Show(_textFinish.Get(), false);
  Show(_blackBackBig.Get(), false);
  Show(_blackBackSmall.Get(), false);
  Show(_score.Get(), false);
  Show(_textContinue.Get(), false);
  Show(_continueButton.Get(), false);
  SetScale(_textNewRecord.Get(), glm::vec3(0.0f));
  SetScale(_lifeView.Get(), glm::vec3(0.0f, 1.0f, 0.0f));
}

void EndlessBattleResultUIManager::SetTextPlayerMoveLength(float length) {
  // With the default rounding mode, 12.5 gives "12m" and 13.5 gives "14m".
  double r = std::nearbyint(static_cast<double>(length));  // halves to even
  // A value such as -0.3 rounds to negative zero, which would print with its sign.
  if (r == 0) r = 0;                                       // no "-0"
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.0fm", r);
  if (UIText* t = _score.Get()) t->SetText(buf);
}

const std::string& EndlessBattleResultUIManager::scoreText() const { return _score ? _score->text() : kEmpty; }

CustomButton* EndlessBattleResultUIManager::continueButton() const { return _continueButton.Get(); }

bool EndlessBattleResultUIManager::IsNewRecordShown() const {
  // The badge is hidden by scale, so its size tells whether it shows, with a small margin above
  // zero.
  return _textNewRecord && _textNewRecord->transform().localScale().x > 0.01f;
}

// Can be called again while an earlier result is still playing: both sequences are killed before
// the reset, as they would go on changing the parts that InitView has just put back.
void EndlessBattleResultUIManager::ShowResult(bool isNewRecord) {
  _resultSeq.Kill();
  _continueWaitSeq.Kill();
  _resultSeq = SequenceHandle();
  _continueWaitSeq = SequenceHandle();
  InitView();

  // Made transparent before it is switched on, so the backdrop does not flash at full strength.
  if (UIAlphaGroup* big = _blackBackBig.Get()) big->SetAlpha(0);
  for (Component* c : {static_cast<Component*>(_blackBackBig.Get()), static_cast<Component*>(_textFinish.Get()),
                       static_cast<Component*>(_blackBackSmall.Get()),
                       static_cast<Component*>(_textContinue.Get()), static_cast<Component*>(_score.Get())})
    Show(c, true);
  // The parts are active but have no size, ready for the sequences to grow them.
  for (Component* c : {static_cast<Component*>(_blackBackSmall.Get()), static_cast<Component*>(_textFinish.Get()),
                       static_cast<Component*>(_textContinue.Get()), static_cast<Component*>(_score.Get()),
                       static_cast<Component*>(_textNewRecord.Get())})
    SetScale(c, glm::vec3(0.0f));
  if (UIRect* finish = _textFinish.Get()) finish->transform().SetLocalPosition(glm::vec3(0.0f));
  _state = ResultState::animation;

  if (UIText* life = _textLife.Get()) life->SetText(std::to_string(SaveDataManager::GetEndlessLife()));
  const float h = ScreenHeight();

  TweenScheduler* ts = world().GetSystem<TweenScheduler>();
  if (!ts) return;
  Ref<EndlessBattleResultUIManager> self(this);
  // Order of the intro: backdrop fades in, the finish text pops up and holds, a thin band opens,
  // and the score grows while the finish text moves up.
  SequenceHandle seq = ts->Sequence();
  if (UIAlphaGroup* big = _blackBackBig.Get()) {
    Ref<UIAlphaGroup> g(big);
    seq.Append(ts->Fade([g] { return g ? g->alpha() : 0.0f; },
                        [g](float a) {
                          if (g) g->SetAlpha(a);
                        },
                        1.0f, 0.1f, Ref<Object>(big))
                   .SetEase(Ease::Linear));
  }
  seq.Append(ts->Scale(T(_textFinish.Get()), 1.0f, 0.4f).SetEase(Ease::OutBack));
  seq.AppendInterval(0.4f);
  Ref<UIAlphaGroup> small = _blackBackSmall;
  // Sets a flat line of no width, which the next step stretches sideways before the one after
  // opens it to full height.
  seq.AppendCallback(Ref<Object>(this), [small] { SetScale(small.Get(), glm::vec3(0.0f, 0.02f, 1.0f)); });
  seq.Append(ts->Scale(T(_blackBackSmall.Get()), glm::vec3(1.0f, 0.02f, 1.0f), 0.08f));
  seq.AppendInterval(0.2f);
  seq.Append(ts->Scale(T(_blackBackSmall.Get()), 1.0f, 0.2f).SetEase(Ease::Linear));
  // Joined, so the score grows while the band opens instead of after it.
  seq.Join(ts->Scale(T(_score.Get()), 1.0f, 0.3f).SetEase(Ease::OutBack));
  if (UIRect* finish = _textFinish.Get()) {
    Ref<UIRect> r(finish);
    // The finish text rises by 15% of the screen height, for example 288 on a height of 1920, to
    // make room for the score.
    seq.Join(ts->To([r] { return r ? r->anchoredPosition() : glm::vec2(0.0f); },
                    [r](const glm::vec2& v) {
                      if (r) r->SetAnchoredPosition(v);
                    },
                    glm::vec2(0.0f, 0.15f * h), 0.3f, Ref<Object>(finish))
                 .SetEase(Ease::OutBack));
  }
  if (isNewRecord) {
    // With a record the prompt starts before the badge lands, so the player need not wait for it.
    // As the state is then continueWait, a press no longer cuts the sequence short.
    seq.AppendCallback(Ref<Object>(this), [this] {
      // Has to come before the state change, because SeqToContinueWait returns at once in
      // continueWait.
      SeqToContinueWait();
      _state = ResultState::continueWait;
    });
    seq.AppendInterval(0.2f);
    Ref<UIText> badge = _textNewRecord;
    // The badge appears at three times its size and drops to normal, like a stamp.
    seq.AppendCallback(Ref<Object>(this), [badge] { SetScale(badge.Get(), glm::vec3(3.0f)); });
    seq.Append(ts->Scale(T(_textNewRecord.Get()), 1.0f, 0.3f).SetEase(Ease::OutBack));
  }
  // After a record this finds continueWait already set and starts nothing new.
  seq.OnComplete(Ref<Object>(this), [this] {
    SeqToContinueWait();
    _state = ResultState::continueWait;
  });
  seq.SetLink(Ref<GameObject>(&gameObject()));
  _resultSeq = seq;
}

// Brings in the continue prompt. The button becomes active only after 0.7, so a tap meant for the
// intro does not continue by accident.
void EndlessBattleResultUIManager::SeqToContinueWait() {
  if (_state == ResultState::continueWait) return;
  _continueWaitSeq.Kill();
  TweenScheduler* ts = world().GetSystem<TweenScheduler>();
  if (!ts) return;
  SequenceHandle seq = ts->Sequence();
  seq.AppendInterval(0.7f);
  Ref<CustomButton> button = _continueButton;
  seq.AppendCallback(Ref<Object>(this), [button] {
    if (button) button->gameObject().SetActive(true);
  });
  seq.Append(
      ts->Scale(T(_textContinue.Get()), 1.0f, 0.4f).SetEase(Ease::OutBack).SetLink(Obj(_textContinue.Get())));
  // After popping up, the prompt swings between full size and 0.95 while it waits for a press.
  seq.Append(ts->Scale(T(_textContinue.Get()), 0.95f, 1.0f)
                 .SetEase(Ease::InOutSine)
                 .SetLoops(-1, LoopType::Yoyo)
                 .SetLink(Obj(_textContinue.Get())));
  // Joined to the first swing, so the life count opens together with it.
  seq.Join(ts->Scale(T(_lifeView.Get()), 1.0f, 0.4f).SetEase(Ease::OutBack).SetLink(Obj(_lifeView.Get())));
  seq.SetLink(Ref<GameObject>(&gameObject()));
  _continueWaitSeq = seq;
}

// Leaves the result screen. Without a game event manager it only hides the view.
void EndlessBattleResultUIManager::Continue() {
  _state = ResultState::hide;
  InitView();
  Show(_continueButton.Get(), false);
  InGameMainEventManager* events = GameDataManager::InGameMainEvent();
  if (!events) return;
  // With no lives left the mode goes back to main before the restart below, so that play resumes
  // in the stages; otherwise the mode stays as it is.
  if (SaveDataManager::GetEndlessLife() <= 0) events->ChangeGameMode(GameMode::main);
  events->OnUndoInGame();
}

void EndlessBattleResultUIManager::Update() {
  // Presses matter only during the intro; afterwards the continue button handles them.
  if (_state != ResultState::animation) return;
  PointerInput* input = world().GetSystem<PointerInput>();
  if (input && input->pressedThisFrame()) _resultSeq.Kill(true);
}

}  // namespace wf
