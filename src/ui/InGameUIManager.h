// InGameUIManager: the screen layer of play. Owns the reticle and turns touch pixels into
// reticle positions; shows the kill counter, the undo button of the normal stages, and in the
// endless mode the distance, best distance, lives and continue prompt; hands the endless result
// to the result screen. Other screen parts hook into its initialise, show and hide lists.
#pragma once
#include <functional>
#include <string>

#include <glm/glm.hpp>

#include "foundation/GameTypes.h"
#include "foundation/InterfaceReference.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/CallbackList.h"
#include "platform/scene/Reflection.h"
#include "platform/tween/SequenceHandle.h"
#include "ui/IEndlessBattleResultUIManager.h"
#include "web/IInGameUIManager.h"

namespace wf {

class UIAlphaGroup;
class CanvasScaler;
class CustomButton;
class UIText;
class UIReticle;

class InGameUIManager : public Behaviour, public IInGameUIManager {
  WF_COMPONENT(InGameUIManager)

 public:
  void Initialize() override;
  bool IsInitialize() const { return _isInitialize; }
  void SetOnClickButtonUndo(std::function<void()> handler) override;
  void SetOnClickButtonUndo(Object* owner, std::function<void()> handler);
  // Touch pixels (origin bottom-left) → reticle.
  void SetReticlePos(glm::vec2 mousePos) override;
  void SetReticlePos(float x, float y) { SetReticlePos(glm::vec2(x, y)); }
  void OnClick(glm::vec2 mousePos) override;
  void OnClick(float x, float y) { OnClick(glm::vec2(x, y)); }
  void OnMouseUp() override;
  void SetIsCatch(bool isCatch) override;
  void SetTextPlayerMoveLength(float length) override;
  void ChangeGameMode(GameMode gameMode) override;
  void ShowResult(bool isNewRecord) override;
  void HideInGameUI() override;
  void ShowInGameUI() override;
  void UpdateReticleActive();
  void AddOnInitialize(Object* owner, std::function<void()> handler);
  void AddOnShowUI(Object* owner, std::function<void()> handler);
  void AddOnHideUI(Object* owner, std::function<void()> handler);
  void UpdateHumanKillView();

  UIReticle* reticle() const;
  CustomButton* buttonUndo() const;

  // "000": at least three digits, zero-padded.
  static std::string FormatKillNum(int num);
  // Nearest whole number, halves to the even neighbour, no decimals.
  static std::string FormatLength(float length);

 private:
  void ShowButtonUndo();
  void HideButtonUndo();
  glm::vec2 ScreenSize() const;
  void SetShown(const Ref<GameObject>& obj, bool on);

  Ref<UIAlphaGroup> _mainCanvasGroup;
  Ref<UIAlphaGroup> _canvasGroupHumanKill;
  Ref<CanvasScaler> _canvasScaler;
  Ref<CustomButton> _buttonUndo;
  Ref<UIText> _humanKillNum;
  Ref<UIReticle> _uiReticle;
  Ref<UIText> _score;
  Ref<GameObject> _storeBack;
  Ref<UIText> _bestScore;
  Ref<UIText> _textContinue;
  Ref<GameObject> _lifeView;
  Ref<UIText> _textLife;
  // The endless result screen (endless/ implements it).
  InterfaceReference<IEndlessBattleResultUIManager> _endlessBattleResultUI;
  bool _isInitialize = false;
  CallbackList<> _onInitialize;
  CallbackList<> _onHideUI;
  CallbackList<> _onShowUI;
  float _posFix = 1.0f;
  glm::vec2 _reticlePosShiftFix{0.0f};
  SequenceHandle _humanKillNumSeq;
  bool _hasHumanKillNumSeq = false;
  TweenHandle _buttonUndoTween;  // the pop-in or pop-out in progress; a new one replaces it
};

}  // namespace wf
