// The in-game UI on its real template: touch pixels to reticle units, the kill counter and
// distance formats, the reticle switch by "Aim_ON", the layers of the two modes, hide and show.
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "foundation/GameDataManager.h"
#include "platform/input/PointerInput.h"
#include "platform/log/Log.h"
#include "platform/scene/Assets.h"
#include "platform/scene/World.h"
#include "platform/store/SettingsStore.h"
#include "platform/tween/TweenScheduler.h"
#include "platform/ui/UIAlphaGroup.h"
#include "platform/ui/UIEventSystem.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/UIText.h"
#include "ui/CustomButton.h"
#include "ui/InGameUIManager.h"
#include "ui/UIReticle.h"

namespace wf {
namespace {

// Builds the in-game UI from its real prefab text and checks what InGameUIManager does to the
// reticle, texts, alpha groups and undo button. Each fixture test gets its own database, store and
// world; SetUp parses the prefab, instantiates it and takes the manager from its root. Tests
// usually write flags or scores to the store, call the manager or feed the pointer, then look up
// objects by their path below the root. The two format tests need no scene, since they call static
// functions.
std::string ReadAsset(const std::string& rel) {
  // A file that cannot be opened raises no error here; the function then returns empty text.
  std::ifstream in(std::string(WEBFLING_SOURCE_ASSETS) + "/" + rel);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class InGameUITest : public ::testing::Test {
 protected:
  InGameUITest() : world(&db), input(world.AddSystem<PointerInput>()), ui(world.AddSystem<UIEventSystem>(world)) {
    world.AddSystem<TweenScheduler>();
  }
  void SetUp() override {
    // The hub's state is static and outlives a test, so it is reset here and again in TearDown.
    GameDataManager::ResetForTests();
    SettingsStore::SetCurrent(&store);
    std::vector<std::string> errors;
    auto p = db.AddPrefabFromText("inGameUI", ReadAsset("prefabs/inGameUI.json"), errors);
    for (auto& e : errors) ADD_FAILURE() << e;
    ASSERT_TRUE(p);
    root = world.Instantiate(*p);
    manager = root->GetComponent<InGameUIManager>();
    ASSERT_TRUE(manager);
  }
  void TearDown() override {
    // The scene's objects go first, while the store they read is still the current one.
    world.Clear();
    SettingsStore::SetCurrent(nullptr);
    GameDataManager::ResetForTests();
  }
  template <class T>
  T* Get(const std::string& path) {
    GameObject* o = world.Find("inGameUI/" + path);
    EXPECT_TRUE(o) << path;
    return o ? o->GetComponent<T>() : nullptr;
  }
  glm::vec2 ReticlePos() { return Get<UIRect>("Reticle")->anchoredPosition(); }
  void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) world.Frame(1 / 60.f);
  }

  // The order of these members matters: the world takes the address of db, and input and ui are
  // references to systems inside the world. Destruction runs in reverse, so the world is gone
  // before the store and the database.
  AssetDatabase db{"/nonexistent-assets"};
  SettingsStore store{""};
  World world;
  PointerInput& input;
  UIEventSystem& ui;
  GameObject* root = nullptr;
  InGameUIManager* manager = nullptr;
};

TEST(InGameUIFormat, KillCounterHasAtLeastThreeDigits) {
  // Three is a minimum width, not a limit: 7 is padded to "007", while 1234 keeps its four digits.
  struct Case {
    int n;
    const char* text;
  } cases[] = {{0, "000"}, {7, "007"}, {99, "099"}, {100, "100"}, {1234, "1234"}};
  for (auto& c : cases) EXPECT_EQ(InGameUIManager::FormatKillNum(c.n), c.text) << c.n;
}

TEST(InGameUIFormat, DistancesRoundHalvesToEven) {
  // Exact halves go to the even neighbour, so 1.5 and 2.5 both give "2" and 123.5 gives "124".
  // 2.51 is past the half and gives "3"; -0.4 gives "0" with no minus sign.
  struct Case {
    float length;
    const char* text;
  } cases[] = {{0.5f, "0"},  {1.5f, "2"},  {2.5f, "2"},     {2.51f, "3"},
               {3.49f, "3"}, {-0.4f, "0"}, {123.5f, "124"}, {0, "0"}};
  for (auto& c : cases) EXPECT_EQ(InGameUIManager::FormatLength(c.length), c.text) << c.length;
}

TEST_F(InGameUITest, TouchPixelsBecomeUnitsFromTheScreenCentre) {
  store.SetInt("Aim_ON", 1);
  manager->Initialize();
  EXPECT_EQ(ReticlePos(), glm::vec2(0, 0));  // put in the centre at set-up
  // The screen is 540 by 960 pixels here, so (270, 480) is its centre and maps to the origin.
  manager->SetReticlePos(glm::vec2(270, 480));
  EXPECT_EQ(ReticlePos(), glm::vec2(0, 0));
  // 1920 reference units over 960 pixels: two units a pixel.
  manager->SetReticlePos(glm::vec2(370, 380));
  // x is (370 - 270) * 2 = 200 and y is (380 - 480) * 2 = -200.
  EXPECT_EQ(ReticlePos(), glm::vec2(200, -200));
  // A click places the reticle by the same rule: (0 - 270) * 2 = -540 and (960 - 480) * 2 = 960.
  manager->OnClick(glm::vec2(0, 960));
  EXPECT_EQ(ReticlePos(), glm::vec2(-540, 960));
}

TEST_F(InGameUITest, AimFlagShowsOrHidesTheReticleAndOtherValuesAreLogged) {
  GameObject* reticle = world.Find("inGameUI/Reticle");
  struct Case {
    int aim;
    // For 1 and 0 the reticle starts in the opposite state, so the call itself has to change it.
    // The value 2 is tried from both states to show that an unknown flag leaves the reticle as it
    // was and logs one error.
    bool startActive, active, error;
  } cases[] = {{1, false, true, false}, {0, true, false, false}, {2, true, true, true}, {2, false, false, true}};
  for (auto& c : cases) {
    reticle->SetActive(c.startActive);
    store.SetInt("Aim_ON", c.aim);
    // Cleared for each case, so an error logged by one case is not counted in the next.
    Log::ResetCounts();
    manager->UpdateReticleActive();
    EXPECT_EQ(reticle->activeSelf(), c.active) << c.aim;
    EXPECT_EQ(Log::ErrorCount(), c.error ? 1 : 0) << c.aim;
  }
}

TEST_F(InGameUITest, KillCounterShowsTheStoredCountAndItsGroupFollowsTheEndlessFlag) {
  // Both values are stored before Initialize, which brings the counter and its group in line with
  // them.
  store.SetInt("humanKillNum", 42);
  store.SetInt("UnlimitedMode_ON", 1);
  manager->Initialize();
  EXPECT_EQ(Get<UIText>("Main/KillCounter/KillNum")->text(), "042");
  EXPECT_FLOAT_EQ(Get<UIAlphaGroup>("Main/KillCounter")->alpha(), 1.0f);
  // Writing the store alone does not move the group; it follows only when the change is announced
  // under this flag's own name.
  store.SetInt("UnlimitedMode_ON", 0);
  GameDataManager::OnDebugChangeUserSegment("Aim_ON");  // another flag: nothing changes
  EXPECT_FLOAT_EQ(Get<UIAlphaGroup>("Main/KillCounter")->alpha(), 1.0f);
  GameDataManager::OnDebugChangeUserSegment("UnlimitedMode_ON");
  EXPECT_FLOAT_EQ(Get<UIAlphaGroup>("Main/KillCounter")->alpha(), 0.0f);
  // A kill changes the stored count and the lives list refreshes the counter.
  GameDataManager::CountUpEnemyKill(0.04f);
  // The stored 42 has become 43, and the text follows without another Initialize.
  EXPECT_EQ(Get<UIText>("Main/KillCounter/KillNum")->text(), "043");
}

TEST_F(InGameUITest, EndlessModeKeepsTheUndoButtonOnScreenButDead) {
  int clicks = 0;
  manager->Initialize();
  manager->SetOnClickButtonUndo(nullptr, [&] { ++clicks; });
  store.SetFloat("EndlessBattleBestScore", 12.5f);
  manager->ChangeGameMode(GameMode::endlessBattle);
  CustomButton* undo = Get<CustomButton>("Main/ButtonUndo");
  // The button sits under Main, which is hidden by an alpha of 0 and not by deactivation. It
  // therefore stays active in the hierarchy, and IsEnable is what stops it.
  EXPECT_TRUE(undo->gameObject().activeInHierarchy());
  EXPECT_FALSE(undo->IsEnable);
  EXPECT_FLOAT_EQ(Get<UIAlphaGroup>("Main")->alpha(), 0.0f);
  EXPECT_TRUE(world.Find("inGameUI/Endless/Score")->activeSelf());
  // The stored 12.5 is a half and goes to the even 12.
  EXPECT_EQ(Get<UIText>("Endless/BestScore")->text(), "BEST:12m");
  manager->ChangeGameMode(GameMode::main);
  EXPECT_TRUE(undo->IsEnable);
  EXPECT_FALSE(world.Find("inGameUI/Endless/Score")->activeSelf());
  EXPECT_FLOAT_EQ(Get<UIAlphaGroup>("Main")->alpha(), 1.0f);
}

TEST_F(InGameUITest, UndoButtonClickReachesTheHandlerThroughThePointer) {
  int clicks = 0;
  manager->Initialize();
  manager->SetOnClickButtonUndo(nullptr, [&] { ++clicks; });
  Frame();
  glm::vec2 corners[4];
  Get<UIRect>("Main/ButtonUndo")->ScreenCorners(corners);
  // Corners 0 and 2 are opposite each other, so their average is the centre of the button.
  glm::vec2 c = (corners[0] + corners[2]) * 0.5f;
  input.Feed(PointerEvent{PointerAction::Down, c.x, c.y});
  // A frame between the two events lets the press be handled before the release arrives.
  Frame();
  input.Feed(PointerEvent{PointerAction::Up, c.x, c.y});
  Frame(2);
  EXPECT_EQ(clicks, 1);
}

TEST_F(InGameUITest, HideAndShowRunTheirListsAndMoveTheUndoButton) {
  std::vector<std::string> log;
  manager->AddOnHideUI(nullptr, [&] { log.push_back("hide"); });
  manager->AddOnShowUI(nullptr, [&] { log.push_back("show"); });
  int inits = 0;
  manager->AddOnInitialize(nullptr, [&] { ++inits; });
  manager->Initialize();
  manager->Initialize();
  // The initialise list ran on the first call only; the second call adds nothing.
  EXPECT_EQ(inits, 1);
  CustomButton* undo = Get<CustomButton>("Main/ButtonUndo");
  manager->HideInGameUI();
  EXPECT_FALSE(undo->IsEnable);
  // Ten frames are about 0.17 seconds, enough for the pop-out to reach scale 0.
  Frame(10);
  EXPECT_NEAR(undo->transform().localScale().x, 0.0f, 1e-4);
  manager->ShowInGameUI();
  EXPECT_FALSE(undo->IsEnable);  // enabled when the pop-in ends
  Frame(10);
  EXPECT_NEAR(undo->transform().localScale().x, 1.0f, 1e-4);
  EXPECT_TRUE(undo->IsEnable);
  // Compared before the second round below, which adds to the same lists.
  EXPECT_EQ(log, (std::vector<std::string>{"hide", "show"}));
  // Shown again before the pop-out ends: the pop-out is dropped and the button comes back.
  manager->HideInGameUI();
  Frame(1);
  manager->ShowInGameUI();
  Frame(10);
  EXPECT_NEAR(undo->transform().localScale().x, 1.0f, 1e-4);
  EXPECT_TRUE(undo->IsEnable);
}

TEST_F(InGameUITest, DistanceTextRoundsAndAddsMetres) {
  manager->Initialize();
  manager->SetTextPlayerMoveLength(1.5f);
  // The score uses the same rounding to even as the format test: 1.5 becomes 2 and 0.5 becomes 0.
  EXPECT_EQ(Get<UIText>("Endless/Score")->text(), "2m");
  manager->SetTextPlayerMoveLength(0.5f);
  EXPECT_EQ(Get<UIText>("Endless/Score")->text(), "0m");
}

}  // namespace
}  // namespace wf
