// The testers' panel on the game's scene: the unlock sequence, the stage list and its steps
// (with the wrap below the first stage and stored stages past the list), the flag rows, the
// endless lives, the kill-shock slider and the show-UI switch.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "debug/DebugABTestButton.h"
#include "debug/DebugManager.h"
#include "debug/DebugStageSelectButton.h"
#include "gameui/GameSceneFixture.h"
#include "platform/ui/UISlider.h"
#include "platform/ui/UIText.h"
#include "platform/ui/UIToggle.h"
#include "stages/GameStage.h"
#include "stages/StageManager.h"
#include "ui/CustomButton.h"

namespace wf::test {
namespace {

// Works the testers' panel mostly through simulated taps and checks what each press leaves in the
// store, on the labels and in the stage being played. A test normally calls Open, which types the
// key sequence on the hidden keys, and then addresses the panel's widgets by their path below this
// prefix. The fixture's helpers read results back from the running scene: the stage manager, the
// loaded bundle lists and the state dump of the services. Expected ids such as yard and trio
// depend on the order of the stages in the bundle, so reordering them means updating these tests.
const std::string WINDOW = "DebugMenu/Panel/Window/";

class DebugPanel : public GameSceneFixture {
 protected:
  DebugManager* Manager() const { return world->FindComponent<DebugManager>(true); }
  // With no current stage this gives an empty string, so a comparison fails with a readable
  // message instead of dereferencing null.
  std::string StageId() const {
    GameStage* stage = igm->GetStageManager()->GetCurrentStage();
    return stage ? stage->GetStageId() : "";
  }
  // The number of stages the shipped bundle holds (the lists grow as stages are added).
  int BundleSize(int bundle) const {
    // Without a stage manager the size is -1, which no row count can equal. The bundle number is
    // used directly as an index and has to exist in the list.
    StageManager* m = world->FindComponent<StageManager>();
    return m ? static_cast<int>(m->levelBundleList()[bundle].list.size()) : -1;
  }
  void PressKeys(std::initializer_list<int> keys) {
    for (int k : keys) Tap("DebugMenu/Keys/Key" + std::to_string(k), 3);
  }
  // Has to return void, because ASSERT_TRUE leaves the function with a plain return.
  void Open() {
    PressKeys({1, 2, 1, 3, 4});
    ASSERT_TRUE(Manager()->IsPanelOpen());
  }
  // A missing row is recorded as a failure and comes back as null, so callers still assert on the
  // pointer before they use it.
  DebugABTestButton* FlagRow(const std::string& key) const {
    for (DebugABTestButton* row : Manager()->ABTestButtons())
      if (row->propertyName() == key) return row;
    ADD_FAILURE() << "no row for " << key;
    return nullptr;
  }
  // The dump is parsed anew on each call, so the answer is current. A property that was never set
  // gives an empty string, even when the dump has no userProperties at all: indexing then yields a
  // JSON null, which contains no keys.
  std::string UserProperty(const std::string& key) const {
    auto doc = nlohmann::json::parse(world->GetSystem<Services>()->DumpState());
    auto& props = doc["userProperties"];
    return props.contains(key) ? props[key].get<std::string>() : "";
  }
  std::string Text(const std::string& path) const { return Get<UIText>(path)->text(); }
};

TEST_F(DebugPanel, OpensOnlyWhenTheLastPressesSpellTheSequence) {
  // The scene's sequence is 1, 2, 1, 3, 4.
  struct Case {
    std::vector<int> presses;
    bool open;
  } cases[] = {
      {{1, 2, 1, 3, 4}, true},          {{1, 2, 1, 3}, false},
      {{1, 2, 1, 3, 3}, false},         {{1, 2, 2, 1, 3, 4}, false},  // a wrong press breaks the run in progress
      {{1, 2, 2, 1, 2, 1, 3, 4}, true},  // and the panel opens once the last presses match
      {{4, 3, 1, 2, 1}, false},         {{1, 2, 1, 2, 1, 3, 4}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.presses));
    // Each case needs an empty press history, or the tail of one case could complete the sequence
    // of the next.
    Restart();
    EXPECT_FALSE(Manager()->IsPanelOpen());
    // The handler is called directly, which leaves taps and hit testing out of this test; the next
    // one goes through the pointer.
    for (int k : c.presses) Manager()->OnPressShowDebugKey(k);
    EXPECT_EQ(Manager()->IsPanelOpen(), c.open);
    // The history never outgrows the sequence. After 1, 2, 2, 1, 2, 1, 3, 4 the last five are 1,
    // 2, 1, 3, 4 and match; after 1, 2, 2, 1, 3, 4 they are 2, 2, 1, 3, 4 and do not.
    EXPECT_LE(Manager()->InputShowDebugKeyList().size(), 5u);
  }
}

TEST_F(DebugPanel, TheHiddenKeysOpenItThroughThePointerAndTheBackdropShutsIt) {
  EXPECT_FALSE(Find("DebugMenu/Panel")->activeSelf());
  PressKeys({1, 2, 1, 3});
  EXPECT_FALSE(Manager()->IsPanelOpen());
  PressKeys({4});
  EXPECT_TRUE(Manager()->IsPanelOpen());
  EXPECT_FALSE(igm->IsCatch()) << "key presses are UI touches";
  // A point near the corner of the screen, outside the window, so the tap reaches the backdrop.
  Tap(glm::vec2(6, 6));
  EXPECT_FALSE(Manager()->IsPanelOpen());
}

TEST_F(DebugPanel, StageRowsListTheActiveBundleAndJumpToTheirStage) {
  Open();
  std::vector<DebugStageSelectButton*> rows = Manager()->StageButtons();
  ASSERT_EQ(static_cast<int>(rows.size()), BundleSize(0));
  EXPECT_EQ(Text(WINDOW + "StageList/Stage001/Button/No"), "001");
  EXPECT_EQ(Text(WINDOW + "StageList/Stage001/Button/Id"), "yard");
  // Rows are numbered from 1 but the store counts from 0, so row 005 stores 4.
  Tap(WINDOW + "StageList/Stage005/Button");
  EXPECT_EQ(store.GetInt("currentStage", -1), 4);
  EXPECT_EQ(StageId(), "trio");
  EXPECT_TRUE(Manager()->IsPanelOpen()) << "the panel stays open for the next change";
}

TEST_F(DebugPanel, PrevBelowTheFirstStageWrapsToTheLastAndSaysSo) {
  Open();
  BeginLog();
  Tap(WINDOW + "PrevStage");
  std::string log = EndLog();
  EXPECT_NE(log.find("おおっと"), std::string::npos) << log;
  const int last = BundleSize(0) - 1;
  // Stepping back from stage 0 stores the last index, not -1, and the logged message is the sign
  // that this wrap was taken.
  EXPECT_EQ(store.GetInt("currentStage", -1), last);
  const std::string lastId = StageId();
  EXPECT_NE(lastId, "yard");
  BeginLog();
  Tap(WINDOW + "PrevStage");
  log = EndLog();
  EXPECT_EQ(log.find("おおっと"), std::string::npos) << "no wrap from the last stage";
  EXPECT_EQ(store.GetInt("currentStage", -1), last - 1);
  // Next has no wrap of its own: the stage manager takes the number modulo the list.
  Tap(WINDOW + "NextStage");
  Tap(WINDOW + "NextStage");
  // Two presses from last - 1 store last + 1, which equals the size of the list. Modulo the list
  // that is 0, so the first stage is played although the stored number keeps growing.
  EXPECT_EQ(store.GetInt("currentStage", -1), last + 1);
  EXPECT_EQ(StageId(), "yard");
}

TEST_F(DebugPanel, AStoredStagePastTheListStillSteps) {
  // With N stages this is N + 4, which is index 4 modulo N.
  const int past = BundleSize(0) + 4;
  store.SetInt("currentStage", past);
  Restart();
  EXPECT_EQ(StageId(), "trio");  // the fifth stage again
  Open();
  // The step works on the stored number, not on the reduced one: N + 4 becomes N + 5, which plays
  // index 5. Jumping through a row, as done at the end, stores the plain index and brings the
  // number back inside the list.
  Tap(WINDOW + "NextStage");
  EXPECT_EQ(store.GetInt("currentStage", -1), past + 1);
  EXPECT_EQ(StageId(), "pillars");
  Tap(WINDOW + "PrevStage");
  EXPECT_EQ(store.GetInt("currentStage", -1), past);
  Tap(WINDOW + "StageList/Stage002/Button");
  EXPECT_EQ(store.GetInt("currentStage", -1), 1);
  EXPECT_EQ(StageId(), "pair");
}

TEST_F(DebugPanel, AFlagRowCyclesItsCandidatesAndWritesTheUserProperty) {
  Open();
  // Written after the panel has opened, so the press has to start from the store's current value.
  // From 1 the presses give 2, then wrap to 0, then return to 1.
  store.SetInt("Change_Background", 1);  // candidates 0, 1, 2
  struct Step {
    int stored;
    const char* label;
  } steps[] = {{2, "Change_Background_2"}, {0, "Change_Background_0"}, {1, "Change_Background_1"}};
  for (const Step& s : steps) {
    BeginLog();
    Tap(WINDOW + "FlagList/Change_Background/Button");
    std::string log = EndLog();
    EXPECT_EQ(store.GetInt("Change_Background", -1), s.stored);
    // The store holds the flag as a number and the user property holds it as text; one press has
    // to update both.
    EXPECT_EQ(UserProperty("Change_Background"), std::to_string(s.stored));
    EXPECT_NE(log.find("ユーザープロパティ再設定！:Change_Background, " + std::to_string(s.stored)),
              std::string::npos)
        << log;
    EXPECT_EQ(Text(WINDOW + "FlagList/Change_Background/Button/Name"), s.label);
    EXPECT_EQ(Text(WINDOW + "FlagList/Change_Background/Button/Num/Text"), std::to_string(s.stored));
  }
}

TEST_F(DebugPanel, AnUnsetFlagIsReportedAndItsRowGoesToTheFirstCandidate) {
  Open();
  // -1 marks a flag as unset and is not one of its candidates.
  store.SetInt("is_Recovery", -1);
  DebugABTestButton* row = FlagRow("is_Recovery");
  ASSERT_NE(row, nullptr);
  BeginLog();
  // The row does not watch the store; it has to be told to redraw, and the redraw is what logs the
  // unset flag.
  row->ResetView();
  std::string log = EndLog();
  EXPECT_NE(log.find("なんかプロパティが-1なんだけどおおお!?:is_Recovery"), std::string::npos) << log;
  EXPECT_EQ(Text(WINDOW + "FlagList/is_Recovery/Button/Name"), "is_Recovery_-1");
  Tap(WINDOW + "FlagList/is_Recovery/Button");
  // A value outside the candidates steps to the first one, here 0. The default of -9 keeps a
  // missing key distinguishable from the -1 stored above.
  EXPECT_EQ(store.GetInt("is_Recovery", -9), 0);
}

TEST_F(DebugPanel, AFlagRowWithoutCandidatesSaysSoAndChangesNothing) {
  Open();
  DebugABTestButton* row = FlagRow("Aim_ON");
  ASSERT_NE(row, nullptr);
  int calls = 0;
  store.SetInt("NoCandidates", 3);
  // Borrows an existing row and binds it to a property with an empty candidate list. The callback
  // counts completed changes, so a press that finds nothing to choose must leave it at 0 and the
  // stored 3 untouched.
  row->Initialize("NoCandidates", {}, [&] { ++calls; });
  BeginLog();
  row->OnClickChangeParam();
  std::string log = EndLog();
  EXPECT_NE(log.find("値が未設定のABテストフラグがあります!! :NoCandidates"), std::string::npos) << log;
  EXPECT_EQ(store.GetInt("NoCandidates", -1), 3);
  EXPECT_EQ(calls, 0);
  Tap(WINDOW + "NextStage");
  EXPECT_EQ(store.GetInt("currentStage", -1), 1) << "the panel stays usable";
}

TEST_F(DebugPanel, ChangingTheBundleFlagRebuildsTheStageList) {
  Open();
  ASSERT_EQ(static_cast<int>(Manager()->StageButtons().size()), BundleSize(0));
  Tap(WINDOW + "FlagList/Level_Bundle/Button");
  EXPECT_EQ(store.GetInt("Level_Bundle", -1), 1);
  // The rows are counted a frame after the press, once the rebuild of the list has settled.
  Frames(1);
  EXPECT_EQ(static_cast<int>(Manager()->StageButtons().size()), BundleSize(1));
  EXPECT_EQ(StageId(), "farYard") << "the stage in play comes from the new bundle";
}

TEST_F(DebugPanel, LifeButtonsAddOrTakeLivesAndRefillAnEmptyPool) {
  Open();
  // Taking a life from an empty pool refills it to 10 instead of storing -1. Adding to an empty
  // pool gives just 1, and 10 is no ceiling: one more makes 11.
  struct Case {
    int stored;
    const char* button;
    int after;
  } cases[] = {{0, "LifeMinus", 10}, {3, "LifeMinus", 2}, {0, "LifePlus", 1}, {10, "LifePlus", 11}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.stored) + " " + c.button);
    // The store changes behind the open panel, so the label is right only if the press reads the
    // stored number and then redraws.
    store.SetInt("endlessLife", c.stored);
    Tap(WINDOW + c.button);
    EXPECT_EQ(store.GetInt("endlessLife", -1), c.after);
    EXPECT_EQ(Text(WINDOW + "EndlessLife"), "EndlessLife:" + std::to_string(c.after));
  }
}

TEST_F(DebugPanel, TheSliderSetsTheKillShockStrengthAndAStrengthFlagResetsIt) {
  Open();
  // Setting the value in code has to trigger the same change handling as a drag, as both the
  // strength and its label are expected to follow.
  Get<UISlider>(WINDOW + "KillShockSlider")->SetValue(15.5f);
  EXPECT_FLOAT_EQ(GameDataManager::GetKillShockStrength(), 15.5f);
  EXPECT_EQ(Text(WINDOW + "KillShockStrength"), "killShockStrength:15.5");
  store.SetInt("killShockStrength", 2);  // the next press steps it to 0: strength 8
  Tap(WINDOW + "FlagList/killShockStrength/Button");
  EXPECT_FLOAT_EQ(GameDataManager::GetKillShockStrength(), 8.0f);
  EXPECT_EQ(Text(WINDOW + "KillShockStrength"), "killShockStrength:8.0");
  // The slider has to move along with the flag, or it would still show the 15.5 set earlier.
  EXPECT_FLOAT_EQ(Get<UISlider>(WINDOW + "KillShockSlider")->value(), 8.0f);
}

TEST_F(DebugPanel, TheShowUISwitchHidesTheInGameButtonsAndBringsThemBack) {
  Open();
  Tap(WINDOW + "ToggleShowUI");
  EXPECT_FALSE(GameDataManager::DebugIsShowUi());
  // The two buttons are hidden in different ways: this one is deactivated, while the undo button
  // is scaled to 0. Each needs its own check, both for hiding and for coming back.
  EXPECT_FALSE(Find("SkinPopupUI/ButtonSkin")->activeSelf());
  EXPECT_NEAR(Find("InGameUI/Main/ButtonUndo")->transform().localScale().x, 0.0f, 1e-4);
  Tap(WINDOW + "ToggleShowUI");
  EXPECT_TRUE(GameDataManager::DebugIsShowUi());
  EXPECT_TRUE(Find("SkinPopupUI/ButtonSkin")->activeSelf());
  EXPECT_NEAR(Find("InGameUI/Main/ButtonUndo")->transform().localScale().x, 1.0f, 1e-4);
  Tap(WINDOW + "ToggleEndlessUnlimited");
  EXPECT_TRUE(GameDataManager::DebugEndlessUnLimit());
}

}  // namespace
}  // namespace wf::test
