// DebugManager: the hidden debug panel for testers. Opens after the configured sequence of
// presses on invisible key buttons; jumps to any stage of the active list or steps through it,
// switches every A/B flag, grants or takes endless lives, tunes the kill-shock strength, hides
// the UI and banner for recordings, and sets the in-game controller's debug switches.
#pragma once
#include <string>
#include <vector>

#include "foundation/SerializedDictionary.h"
#include "platform/scene/Assets.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Reflection.h"
#include "platform/scene/Transform.h"

namespace wf {

class CustomButton;
class DebugABTestButton;
class DebugStageSelectButton;
class InGameManager;
class InGameUIManager;
class InterstitialAdManager;
class StageBanner;
class StageManager;
class UISlider;
class UIText;
class UIToggle;
class UserSegment;

// Which panel control runs which operation (scene configuration).
struct DebugPanelControls {
  Ref<UIToggle> showUI;
  Ref<UIToggle> stageLoop;
  Ref<UIToggle> enebleInste;
  Ref<UIToggle> endlessUnLimit;
  Ref<CustomButton> prevStage;
  Ref<CustomButton> nextStage;
  struct LifeButton {
    Ref<CustomButton> button;
    int addLife = 1;
    static void Describe(StructFields<LifeButton>& f);
  };
  std::vector<LifeButton> lifeButtons;

  static void Describe(StructFields<DebugPanelControls>& f);
};

class DebugManager : public Behaviour {
  WF_COMPONENT(DebugManager)

 public:
  int ExecutionOrder() const override { return -10; }

  void Initialize();
  bool IsInitialize() const { return _isInitialize; }
  void UpdateText();
  void UpdateEndlessLifeText();
  void ResetStageSelectButtons();

  void ChangeShowUI(bool isShowUI);
  void ChangeDebugStageLoop(bool isStageLoop);
  void ChangeDebugEnebleInste(bool enebleInste);
  void ChangeDebugEndlessUnLimit(bool endlessUnLimit);
  void OnClickPrevStage();
  void OnClickNextStage();
  void OnClickAddEndlessLife(int addLife);
  void OnChangeValueSliderKillShockStrength(float value);

  // A press on hidden key number key (1-based).
  void OnPressShowDebugKey(int key);
  bool IsPanelOpen() const;
  const std::vector<int>& InputShowDebugKeyList() const { return _inputShowDebugKeyList; }
  std::vector<DebugStageSelectButton*> StageButtons() const;
  std::vector<DebugABTestButton*> ABTestButtons() const;

  // "F1": one decimal.
  static std::string FormatStrength(float strength);

 protected:
  void Awake() override;
  void OnEnable() override { UpdateText(); }

 private:
  void ShowPanel(bool show);
  void OnChangeUserSegment(const std::string& key);
  void BindPanelControls();
  void ClearChildren(Transform* parent);

  AssetRef<Prefab> _stageSelectButtonPrefab;
  AssetRef<Prefab> _abTestButtonPrefab;
  Ref<InGameManager> _inGameManager;
  Ref<InGameUIManager> _inGameUIManager;
  Ref<StageManager> _stageManager;
  Ref<UserSegment> _userSegment;
  Ref<GameObject> _debugPanel;
  Ref<CustomButton> _closeBack;
  std::vector<Ref<CustomButton>> _showDebugKeyButtons;
  Ref<Transform> _abTestButtonContents;
  Ref<UIText> _textKillShockStrength2;
  Ref<UISlider> _sliderKillShockStrength;
  Ref<Transform> _stageSelectButtonContents;
  Ref<UIText> _TextAdsManagerRevenue, _TextBannerRevenue;
  Ref<StageBanner> _banner;
  Ref<InterstitialAdManager> _adsManager;
  std::vector<int> _showDebugKeyList;
  Ref<UIText> _textEndlessLife;
  std::vector<int> _inputShowDebugKeyList;
  SerializedStringDictionary<std::vector<int>> _userPropertyDic;
  DebugPanelControls _panelControls;
  bool _isInitialize = false;
};

}  // namespace wf
