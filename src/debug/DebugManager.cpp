/*
 * Wires the debug panel once and turns its presses, toggles and slider moves into changes of saved
 * settings, shared game data and the running game. Awake only registers with the in-game manager;
 * Initialize, run on that manager's signal, builds the flag rows and stage rows and adds the
 * listeners. Stage jumps store "currentStage" first and call UndoInGame afterwards. A flag change
 * goes further and rebuilds the stage rows too. The text refreshers read current values each time
 * instead of keeping copies.
 */
#include "debug/DebugManager.h"

#include <cstdio>

#include "debug/DebugABTestButton.h"
#include "debug/DebugStageSelectButton.h"
#include "foundation/GameDataManager.h"
#include "foundation/SaveDataManager.h"
#include "foundation/UserSegment.h"
#include "platform/log/Log.h"
#include "platform/scene/AssetValue.h"
#include "platform/scene/TemplateTree.h"
#include "platform/scene/World.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/UISlider.h"
#include "platform/ui/UIText.h"
#include "platform/ui/UIToggle.h"
#include "services/InterstitialAdManager.h"
#include "services/StageBanner.h"
#include "stages/StageManager.h"
#include "ui/CustomButton.h"
#include "ui/InGameUIManager.h"
#include "web/InGameManager.h"

namespace wf {

void DebugPanelControls::LifeButton::Describe(StructFields<LifeButton>& f) {
  f.Field("button", &LifeButton::button).Field("addLife", &LifeButton::addLife);
}

// The strings are the names the scene configuration is matched by, so a renamed member has to keep
// its old string for existing data to reach it.
void DebugPanelControls::Describe(StructFields<DebugPanelControls>& f) {
  f.Field("showUI", &DebugPanelControls::showUI)
      .Field("stageLoop", &DebugPanelControls::stageLoop)
      .Field("enebleInste", &DebugPanelControls::enebleInste)
      .Field("endlessUnLimit", &DebugPanelControls::endlessUnLimit)
      .Field("prevStage", &DebugPanelControls::prevStage)
      .Field("nextStage", &DebugPanelControls::nextStage)
      .Field("lifeButtons", &DebugPanelControls::lifeButtons);
}

// Only configured fields are listed. The keys pressed so far, the flag dictionary and the
// initialized mark are run-time state and stay out.
void DebugManager::Describe(ComponentFields<DebugManager>& f) {
  f.Field("_stageSelectButtonPrefab", &DebugManager::_stageSelectButtonPrefab)
      .Field("_abTestButtonPrefab", &DebugManager::_abTestButtonPrefab)
      .Field("_inGameManager", &DebugManager::_inGameManager)
      .Field("_inGameUIManager", &DebugManager::_inGameUIManager)
      .Field("_stageManager", &DebugManager::_stageManager)
      .Field("_userSegment", &DebugManager::_userSegment)
      .Field("_debugPanel", &DebugManager::_debugPanel)
      .Field("_closeBack", &DebugManager::_closeBack)
      .Field("_showDebugKeyButtons", &DebugManager::_showDebugKeyButtons)
      .Field("_abTestButtonContents", &DebugManager::_abTestButtonContents)
      .Field("_textKillShockStrength2", &DebugManager::_textKillShockStrength2)
      .Field("_sliderKillShockStrength", &DebugManager::_sliderKillShockStrength)
      .Field("_stageSelectButtonContents", &DebugManager::_stageSelectButtonContents)
      .Field("_TextAdsManagerRevenue", &DebugManager::_TextAdsManagerRevenue)
      .Field("_TextBannerRevenue", &DebugManager::_TextBannerRevenue)
      .Field("_banner", &DebugManager::_banner)
      .Field("_adsManager", &DebugManager::_adsManager)
      .Field("_showDebugKeyList", &DebugManager::_showDebugKeyList)
      .Field("_textEndlessLife", &DebugManager::_textEndlessLife)
      .Field("_panelControls", &DebugManager::_panelControls);
}
WF_REGISTER_COMPONENT(DebugManager)

namespace {

// What the stage list shows of a stage template, read from its data (building a stage would
// start its enemies and gimmicks).
struct StageTemplateInfo {
  // These defaults stand when the template has no GameStage where it is looked for, or when a
  // field is missing or of another type.
  std::string stageId = "noName";
  bool isGimmickKill = false;
};

// Looks only at the first child of the template's top node, finds its "GameStage" component and
// picks fields by name. Renaming either field in the stage class without changing it here would
// quietly bring back the default.
StageTemplateInfo ReadStageInfo(const Prefab& stage) {
  StageTemplateInfo info;
  const auto& tree = stage.tree();
  if (!tree || tree->top.children.empty()) return info;
  for (const TemplateComponent& c : tree->top.children.front()->components) {
    if (!c.type || c.type->name != "GameStage") continue;
    for (const TemplateField& f : c.fields) {
      if (!f.info) continue;
      AssetValue v(f.value);
      if (f.info->name == "_stageId" && v.IsString()) info.stageId = v.AsString();
      if (f.info->name == "_isGimmickKill" && v.IsBool()) info.isGimmickKill = v.AsBool();
    }
  }
  return info;
}

constexpr Color GIMMICK_KILL_COLOR{1.0f, 0.0f, 0.0f, 1.0f};

}  // namespace

std::string DebugManager::FormatStrength(float strength) {
  char buf[32];
  // Rounds to one decimal, so 12.34 gives "12.3". A text too long for the buffer is cut at 31
  // characters and does not overflow it.
  std::snprintf(buf, sizeof buf, "%.1f", static_cast<double>(strength));
  return buf;
}

void DebugManager::Awake() {
  // Without a manager nothing is registered here, and the panel stays unwired unless Initialize is
  // called directly.
  if (InGameManager* igm = _inGameManager.Get()) igm->AddOnInitialize(this, [this] { Initialize(); });
}

void DebugManager::Initialize() {
  // The mark is set before the work starts, so a repeated or nested call cannot add the listeners
  // and flag rows twice.
  if (_isInitialize) return;
  _isInitialize = true;
  _inputShowDebugKeyList.clear();
  // Without a segment the dictionary stays empty and no flag rows are built.
  if (UserSegment* segment = _userSegment.Get()) _userPropertyDic = segment->DebugGetUserPropertyDictionary();

  // Key numbers come from the slot, not from the count of keys found: with the second of three
  // slots empty, the others are still 1 and 3, and the configured sequence keeps its meaning.
  for (size_t i = 0; i < _showDebugKeyButtons.size(); ++i)
    if (CustomButton* key = _showDebugKeyButtons[i].Get())
      key->onClick.Add(this, [this, number = static_cast<int>(i) + 1] { OnPressShowDebugKey(number); });

  if (CustomButton* back = _closeBack.Get()) back->onClick.Add(this, [this] { ShowPanel(false); });
  if (GameObject* panel = _debugPanel.Get()) panel->SetActive(false);

  Transform* rows = _abTestButtonContents.Get();
  ClearChildren(rows);
  for (const auto& [key, candidates] : _userPropertyDic) {
    // A flag with fewer than two candidates has nothing to switch to and gets no row.
    if (candidates.size() < 2 || !rows || !_abTestButtonPrefab) continue;
    GameObject* obj = world().Instantiate(*_abTestButtonPrefab, rows);
    DebugABTestButton* row = obj ? obj->GetComponent<DebugABTestButton>() : nullptr;
    if (!row) {
      Log::Error("DebugManager: the template \"" + _abTestButtonPrefab.name() + "\" has no DebugABTestButton");
      // Every row comes from the same template, so the next would fail as well. Leaving only the
      // loop lets the rest of the panel still be wired.
      break;
    }
    obj->SetName(key);  // rows are told apart by their flag (the state dump lists them by path)
    row->Initialize(key, candidates, [this, name = key] { OnChangeUserSegment(name); });
  }

  if (UISlider* slider = _sliderKillShockStrength.Get())
    slider->onValueChanged().Add(this, [this](float v) { OnChangeValueSliderKillShockStrength(v); });
  // Comes before UpdateText below, which puts the refreshed strength into the label and the
  // slider.
  GameDataManager::UpdatekillShockStrength();

  if (StageBanner* banner = _banner.Get()) banner->AddOnLoadedCallback(this, [this] { UpdateText(); });
  if (InterstitialAdManager* ads = _adsManager.Get()) ads->AddOnLoadedCallback(this, [this] { UpdateText(); });

  BindPanelControls();
  UpdateText();
  ResetStageSelectButtons();
  UpdateEndlessLifeText();
}

void DebugManager::BindPanelControls() {
  DebugPanelControls& c = _panelControls;
  auto toggle = [this](const Ref<UIToggle>& ref, std::function<void(bool)> change) {
    if (UIToggle* t = ref.Get()) t->onValueChanged().Add(this, std::move(change));
  };
  // These two toggles have a state held in the game data, so they are made to match it. It is done
  // silently and before the listeners are added, or opening the game could show or hide the UI and
  // banner through ChangeShowUI. The other two keep the state the scene gives them.
  if (UIToggle* t = c.showUI.Get()) t->SetIsOnWithoutNotify(GameDataManager::DebugIsShowUi());
  if (UIToggle* t = c.endlessUnLimit.Get()) t->SetIsOnWithoutNotify(GameDataManager::DebugEndlessUnLimit());
  toggle(c.showUI, [this](bool on) { ChangeShowUI(on); });
  toggle(c.stageLoop, [this](bool on) { ChangeDebugStageLoop(on); });
  toggle(c.enebleInste, [this](bool on) { ChangeDebugEnebleInste(on); });
  toggle(c.endlessUnLimit, [this](bool on) { ChangeDebugEndlessUnLimit(on); });
  if (CustomButton* b = c.prevStage.Get()) b->onClick.Add(this, [this] { OnClickPrevStage(); });
  if (CustomButton* b = c.nextStage.Get()) b->onClick.Add(this, [this] { OnClickNextStage(); });
  for (const auto& life : c.lifeButtons)
    if (CustomButton* b = life.button.Get())
      b->onClick.Add(this, [this, add = life.addLife] { OnClickAddEndlessLife(add); });
}

void DebugManager::ClearChildren(Transform* parent) {
  if (!parent) return;
  for (Transform* child : parent->children()) {
    // Out of the way at once: the rows built next take their place in this same frame.
    child->SetParent(nullptr, false);
    child->gameObject().SetActive(false);
    world().Destroy(&child->gameObject());
  }
}

void DebugManager::OnPressShowDebugKey(int key) {
  if (_showDebugKeyList.empty()) return;  // no sequence configured: the panel stays shut
  // Keeps only the latest presses, as many as the sequence is long, so a wrong start needs no
  // reset. For the sequence 1, 2, 3 the presses 1, 1, 2, 3 leave 1, 1, 2 after the third; the
  // fourth drops the first 1 and matches.
  if (_inputShowDebugKeyList.size() >= _showDebugKeyList.size())
    _inputShowDebugKeyList.erase(_inputShowDebugKeyList.begin());
  _inputShowDebugKeyList.push_back(key);
  if (_inputShowDebugKeyList == _showDebugKeyList) ShowPanel(true);
}

bool DebugManager::IsPanelOpen() const {
  // Reads the panel's own active flag, so an inactive parent does not make this false; with no
  // panel set the answer is false.
  GameObject* panel = _debugPanel.Get();
  return panel && panel->activeSelf();
}

void DebugManager::ShowPanel(bool show) {
  GameObject* panel = _debugPanel.Get();
  if (!panel) return;
  panel->SetActive(show);
  if (show) {
    // Values may have moved while the panel was shut.
    UpdateText();
    UpdateEndlessLifeText();
  }
}

// Also runs from OnEnable, which can come before Initialize, so it must not rely on anything
// Initialize builds.
void DebugManager::UpdateText() {
  float strength = GameDataManager::GetKillShockStrength();
  if (UIText* t = _textKillShockStrength2.Get()) t->SetText("killShockStrength:" + FormatStrength(strength));
  // Written without notice: the slider's change would set the strength to its clamped value.
  if (UISlider* s = _sliderKillShockStrength.Get()) s->SetValueWithoutNotify(strength);
  if (InGameUIManager* ui = _inGameUIManager.Get()) ui->UpdateReticleActive();
}

void DebugManager::UpdateEndlessLifeText() {
  if (UIText* t = _textEndlessLife.Get())
    t->SetText("EndlessLife:" + std::to_string(SaveDataManager::GetEndlessLife()));
}

void DebugManager::ResetStageSelectButtons() {
  Transform* rows = _stageSelectButtonContents.Get();
  ClearChildren(rows);
  StageManager* stages = _stageManager.Get();
  if (!rows || !stages || !_stageSelectButtonPrefab) return;
  const auto& list = stages->GetEnableGameStageList();
  // A flag that was never stored counts as on.
  const bool gimmickKillOn = SaveDataManager::Store().GetInt("Gimmick_Kill", 1) == 1;
  for (size_t i = 0; i < list.size(); ++i) {
    GameObject* obj = world().Instantiate(*_stageSelectButtonPrefab, rows);
    DebugStageSelectButton* row = obj ? obj->GetComponent<DebugStageSelectButton>() : nullptr;
    if (!row) {
      Log::Error("DebugManager: the template \"" + _stageSelectButtonPrefab.name() +
                 "\" has no DebugStageSelectButton");
      return;
    }
    obj->transform().SetLocalScale(glm::vec3(1.0f));
    // Names and labels count from 1 while the stored index counts from 0: the row named "Stage005"
    // stores 4.
    obj->SetName("Stage" + DebugStageSelectButton::FormatStageNo(static_cast<int>(i) + 1));
    // An empty list entry still gets a row, labelled "noName", so that row positions and stage
    // indices stay in step.
    StageTemplateInfo info = list[i] ? ReadStageInfo(*list[i]) : StageTemplateInfo{};
    if (info.isGimmickKill && gimmickKillOn) row->SetTextColor(GIMMICK_KILL_COLOR);
    int stage = static_cast<int>(i);
    row->SetStageNo(stage);
    row->SetStageId(info.stageId);
    row->SetOuButton([this, stage] {
      SaveDataManager::Store().SetInt("currentStage", stage);
      if (InGameManager* igm = _inGameManager.Get()) igm->UndoInGame();
    });
  }
}

// The flag row has already stored the new value when this runs. The order matters: the stage
// bundle is reset before the rows are rebuilt from the stage list, and the strength is updated
// before UpdateText shows it.
void DebugManager::OnChangeUserSegment(const std::string& key) {
  if (StageManager* stages = _stageManager.Get()) stages->ResetStageBundle();
  ResetStageSelectButtons();
  if (InGameManager* igm = _inGameManager.Get()) igm->UndoInGame();
  GameDataManager::UpdatekillShockStrength();
  UpdateText();
  GameDataManager::OnDebugChangeUserSegment(key);
}

void DebugManager::ChangeShowUI(bool isShowUI) {
  // Stored first, so anything that asks for the flag while the UI and banner switch gets the new
  // state.
  GameDataManager::SetDebugIsShowUi(isShowUI);
  InGameUIManager* ui = _inGameUIManager.Get();
  StageBanner* banner = _banner.Get();
  if (isShowUI) {
    if (ui) ui->ShowInGameUI();
    if (banner) banner->showads();
  } else {
    if (ui) ui->HideInGameUI();
    if (banner) banner->DebugHideAds();
  }
}

void DebugManager::ChangeDebugStageLoop(bool isStageLoop) {
  if (InGameManager* igm = _inGameManager.Get()) igm->SetDebugStageLoop(isStageLoop);
}

void DebugManager::ChangeDebugEnebleInste(bool enebleInste) {
  if (InGameManager* igm = _inGameManager.Get()) igm->SetDebugEnebleInste(enebleInste);
}

void DebugManager::ChangeDebugEndlessUnLimit(bool endlessUnLimit) {
  GameDataManager::SetDebugEndlessUnLimit(endlessUnLimit);
}

void DebugManager::OnClickPrevStage() {
  int stage = SaveDataManager::GetCurrentStage() - 1;
  // Steps back from the first stage to the last: with 20 stages, 0 becomes -1 and then 19. Without
  // a manager or with an empty list it stays at 0.
  if (stage < 0) {
    StageManager* stages = _stageManager.Get();
    int count = stages ? static_cast<int>(stages->GetEnableGameStageList().size()) : 0;
    stage = count > 0 ? count - 1 : 0;
    Log::Info("おおっと");
  }
  SaveDataManager::Store().SetInt("currentStage", stage);
  if (InGameManager* igm = _inGameManager.Get()) igm->UndoInGame();
}

void DebugManager::OnClickNextStage() {
  SaveDataManager::Store().SetInt("currentStage", SaveDataManager::GetCurrentStage() + 1);
  if (InGameManager* igm = _inGameManager.Get()) igm->UndoInGame();
}

void DebugManager::OnClickAddEndlessLife(int addLife) {
  // Taking a life when none is left sets the count to 10 instead of going below zero, so a button
  // with -1 turns 0 into 10. With 3 left, the same press goes through the gauge as -1.0.
  if (addLife < 0 && SaveDataManager::GetEndlessLife() <= 0) {
    SaveDataManager::Store().SetInt("endlessLife", 10);
    GameDataManager::AddEndlessLife(0);  // no change of count: the views refresh
  } else {
    GameDataManager::AddEndlessLifeGuage(static_cast<float>(addLife));
  }
  UpdateEndlessLifeText();
}

void DebugManager::OnChangeValueSliderKillShockStrength(float value) {
  GameDataManager::SetKillShockStrength(value);
  // Writes the slider back without notice, so this handler is not entered again by its own change.
  UpdateText();
}

// Rows come in child order. Children without the row component are passed over, as are those
// already due for destruction. The pointers are good only until the next ResetStageSelectButtons,
// which replaces every row.
std::vector<DebugStageSelectButton*> DebugManager::StageButtons() const {
  std::vector<DebugStageSelectButton*> out;
  if (Transform* rows = _stageSelectButtonContents.Get())
    for (Transform* child : rows->children())
      if (auto* row = child->gameObject().GetComponent<DebugStageSelectButton>();
          row && !child->gameObject().IsDestroyRequested())
        out.push_back(row);
  return out;
}

// Flag rows are built once in Initialize, so unlike the stage rows they survive a flag change.
std::vector<DebugABTestButton*> DebugManager::ABTestButtons() const {
  std::vector<DebugABTestButton*> out;
  if (Transform* rows = _abTestButtonContents.Get())
    for (Transform* child : rows->children())
      if (auto* row = child->gameObject().GetComponent<DebugABTestButton>()) out.push_back(row);
  return out;
}

}  // namespace wf
