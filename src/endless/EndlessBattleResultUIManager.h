// EndlessBattleResultUIManager: the screen at the end of an endless run: finish title, distance,
// new-record badge, remaining lives, then the continue button. Plays as one tween sequence that a
// tap skips, then waits for the continue press, which reloads the game scene (endless while lives
// are left, the stages otherwise). Owns its two sequences and its state.
#pragma once
#include <string>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Reflection.h"
#include "platform/tween/SequenceHandle.h"
#include "ui/IEndlessBattleResultUIManager.h"

namespace wf {

class UIRect;
class UIAlphaGroup;
class UIText;
class CustomButton;

enum class ResultState { hide = 0, animation = 1, continueWait = 2 };

class EndlessBattleResultUIManager : public Behaviour, public IEndlessBattleResultUIManager {
  WF_COMPONENT(EndlessBattleResultUIManager)

 public:
  // Called by the in-game UI at its set-up.
  void Initialize() override;
  void InitView();
  void ShowResult(bool isNewRecord) override;
  // The distance as a whole number (halves to even) followed by "m".
  void SetTextPlayerMoveLength(float length) override;
  void SeqToContinueWait();
  void Continue();

  ResultState State() const { return _state; }
  CustomButton* continueButton() const;
  const std::string& scoreText() const;
  bool IsNewRecordShown() const;

  void Update() override;

 private:
  void Show(Component* c, bool on);
  float ScreenHeight() const;

  Ref<UIRect> _textFinish;
  Ref<UIAlphaGroup> _blackBackBig;
  Ref<UIAlphaGroup> _blackBackSmall;
  Ref<UIText> _score;
  Ref<UIText> _textContinue;
  Ref<CustomButton> _continueButton;
  Ref<UIText> _textNewRecord;
  Ref<UIRect> _lifeView;
  Ref<UIText> _textLife;
  SequenceHandle _resultSeq;
  SequenceHandle _continueWaitSeq;
  ResultState _state = ResultState::hide;
  bool _isContinueRegistered = false;
};

}  // namespace wf

WF_ENUM_NAMES(wf::ResultState, {"hide", 0}, {"animation", 1}, {"continueWait", 2})
