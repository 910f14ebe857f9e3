// The shared hub's arithmetic and rules: gauge and lives, kill strength, endless start stage,
// look-at fallback, the owed stage-start event, main-game-start notifications.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "foundation/GameDataManager.h"
#include "foundation/SaveDataManager.h"
#include "platform/log/Log.h"
#include "platform/scene/World.h"
#include "platform/store/SettingsStore.h"

namespace wf {
namespace {

// Checks the rules of the static game data hub against a settings store owned by the fixture.
// Tests write raw keys into the store, call the hub and read the keys or getters back. The hub's
// state outlives a single test, so it is reset before and after each one, and the current store is
// set in SetUp and cleared in TearDown.
class HubTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameDataManager::ResetForTests();
    SettingsStore::SetCurrent(&store);
  }
  void TearDown() override {
    // The store is a member and dies with the fixture, so the global pointer to it must be cleared
    // first.
    SettingsStore::SetCurrent(nullptr);
    GameDataManager::ResetForTests();
  }
  SettingsStore store{""};
};

TEST_F(HubTest, GaugeCarriesWholeLivesAndStaysBelowOne) {
  // 0.96 + 0.040001 passes 1, which gives one life and leaves about 0.000001. 0.2 - 0.5 = -0.3
  // wraps to 0.7 and takes a life, but lives stay at 0.
  struct Case {
    float stored, add;
    int lives;       // lives after, from 0
    float gaugeMax;  // the gauge is left in [0, gaugeMax)
  } cases[] = {
      {0.96f, 0.040001f, 1, 1e-4f},
      {0.5f, 0.25f, 0, 0.76f},
      {0.2f, -0.5f, 0, 1.0f},  // a negative share takes a life (clamped at 0) and wraps the gauge
  };
  for (auto& c : cases) {
    store.SetFloat("endlessLifeGuage", c.stored);
    store.SetInt("endlessLife", 0);
    GameDataManager::AddEndlessLifeGuage(c.add);
    EXPECT_EQ(store.GetInt("endlessLife"), c.lives) << c.stored << " + " << c.add;
    float g = store.GetFloat("endlessLifeGuage");
    EXPECT_GE(g, 0.0f);
    EXPECT_LT(g, c.gaugeMax);
  }
}

// Stored extremes (a hand-edited or old file) hold at the ends of the range instead of wrapping,
// and an impossible gauge is mended, each with one warning.
TEST_F(HubTest, StoredExtremesHoldInsteadOfWrapping) {
  const float inf = std::numeric_limits<float>::infinity();
  // Each case counts one kill and adds a share to the gauge. With 0.99 + 0.02 = 1.01 a life is
  // due, but lives already stand at INT_MAX and stay there, leaving 0.01. A gauge that is not
  // finite counts as 0, so adding 0.25 leaves 0.25. A gauge of 3e9 yields 1,000,000,000 lives at
  // once, hence 1000000003, and ends at 0 without a warning.
  struct Case {
    const char* what;
    int kills, lives;
    float gauge, add;
    int killsAfter, livesAfter;
    float gaugeAfter;
    int warnings;
  } cases[] = {
      {"kill count at the top", INT_MAX, 0, 0.0f, 0.0f, INT_MAX, 0, 0.0f, 1},
      {"lives at the top and a life from the gauge", 0, INT_MAX, 0.99f, 0.02f, 1, INT_MAX, 0.01f, 1},
      {"gauge not a number", 0, 3, std::nanf(""), 0.25f, 1, 3, 0.25f, 1},
      {"gauge infinite", 0, 3, inf, 0.25f, 1, 3, 0.25f, 1},
      {"gauge minus infinity", 0, 3, -inf, 0.25f, 1, 3, 0.25f, 1},
      {"gauge of many lives", 0, 3, 3e9f, 0.0f, 1, 1000000003, 0.0f, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    store.SetInt("humanKillNum", c.kills);
    store.SetInt("endlessLife", c.lives);
    store.SetFloat("endlessLifeGuage", c.gauge);
    // Cleared for each case, so the warning count below belongs to this case alone.
    Log::ResetCounts();
    GameDataManager::CountUpEnemyKill(c.add);
    EXPECT_EQ(store.GetInt("humanKillNum"), c.killsAfter);
    EXPECT_EQ(store.GetInt("endlessLife"), c.livesAfter);
    EXPECT_NEAR(store.GetFloat("endlessLifeGuage"), c.gaugeAfter, 1e-6f);
    // Whatever was stored before, the gauge must end in [0, 1).
    EXPECT_GE(store.GetFloat("endlessLifeGuage"), 0.0f);
    EXPECT_LT(store.GetFloat("endlessLifeGuage"), 1.0f);
    EXPECT_EQ(Log::WarningCount(), c.warnings);
  }

  store.SetInt("LevelStartPos", INT_MIN);
  // The start section adds (LevelStartPos - 1) * 5. The subtraction has to happen in float, since
  // INT_MIN - 1 overflows an int.
  EXPECT_FLOAT_EQ(GameDataManager::GetPlayerMoveLength(), (float(INT_MIN) - 1.0f) * 5.0f);
  // Both ends hold their value, and an ordinary sum is left alone.
  EXPECT_EQ(SaveDataManager::SaturatingAdd(INT_MAX, 1, "currentStage"), INT_MAX);
  EXPECT_EQ(SaveDataManager::SaturatingAdd(INT_MIN, -1, "LevelStartPos"), INT_MIN);
  EXPECT_EQ(SaveDataManager::SaturatingAdd(41, 1, "currentStage"), 42);
}

TEST_F(HubTest, TwentyFiveKillsFromEmptyGiveExactlyOneLife) {
  // 24 shares make 0.960024, still below one life, and the 25th makes 1.000025. The small excess
  // over 0.04 leaves room for float rounding.
  for (int i = 0; i < 24; ++i) GameDataManager::CountUpEnemyKill(0.040001f);
  EXPECT_EQ(store.GetInt("endlessLife"), 0);
  GameDataManager::CountUpEnemyKill(0.040001f);
  EXPECT_EQ(store.GetInt("endlessLife"), 1);
  EXPECT_EQ(store.GetInt("humanKillNum"), 25);
}

TEST_F(HubTest, NegativeLivesClampAndStillNotify) {
  int raised = 0;
  GameDataManager::AddOnUpdateEndlessLife(nullptr, [&] { ++raised; });
  GameDataManager::AddEndlessLife(-1);
  // The default of 7 would show up if the key had not been written, so 0 proves the clamped value
  // was stored.
  EXPECT_EQ(store.GetInt("endlessLife", 7), 0);
  // Handlers run even though the number of lives did not change.
  EXPECT_EQ(raised, 1);
}

TEST_F(HubTest, KillStrengthFollowsTheStoredFlag) {
  // The strength is 7 as long as no known flag has been applied.
  EXPECT_FLOAT_EQ(GameDataManager::GetKillShockStrength(), 7.0f);
  store.SetInt("killShockStrength", 3);  // unknown: unchanged
  GameDataManager::UpdatekillShockStrength();
  EXPECT_FLOAT_EQ(GameDataManager::GetKillShockStrength(), 7.0f);
  const std::pair<int, float> table[] = {{0, 8.0f}, {1, 10.0f}, {2, 12.0f}, {-1, 12.0f}};
  for (auto [flag, strength] : table) {
    store.SetInt("killShockStrength", flag);
    // The flag is stored first, then applied by this call, and only then read through the getter.
    GameDataManager::UpdatekillShockStrength();
    EXPECT_FLOAT_EQ(GameDataManager::GetKillShockStrength(), strength) << flag;
  }
}

TEST_F(HubTest, EndlessStartStageMapping) {
  // 0 and 1 have stages of their own; the other values tried, negative ones included, give 40. No
  // update call is needed after storing the flag.
  const std::pair<int, int> table[] = {{0, 10}, {1, 30}, {2, 40}, {-1, 40}, {7, 40}};
  for (auto [flag, stage] : table) {
    store.SetInt("Endless_Start_Stage", flag);
    EXPECT_EQ(GameDataManager::ShowEndlessBattleButtonStage(), stage) << flag;
  }
}

TEST_F(HubTest, LookAtPosWithoutTargetClearsTheCatchFlag) {
  World w;
  // Set to true first, so that the clearing done by GetLookAtPos is visible.
  GameDataManager::SetIsCatchSomething(true);
  EXPECT_EQ(GameDataManager::GetLookAtPos(), glm::vec3(0));
  EXPECT_FALSE(GameDataManager::IsCatchSomething());
  GameObject* head = w.CreateObject("head");
  head->transform().SetPosition({1, 2, 3});
  GameDataManager::SetLookAtTransform(&head->transform());
  GameDataManager::SetLookAtShift({0, 1, 0});
  // Target (1, 2, 3) plus shift (0, 1, 0).
  EXPECT_EQ(GameDataManager::GetLookAtPos(), glm::vec3(1, 3, 3));
  w.Destroy(head);
  w.Frame(1 / 60.f);
  // The flag is raised again because the first lookup cleared it. The shift is still set, yet
  // without a target the result is plain zero and not (0, 1, 0).
  GameDataManager::SetIsCatchSomething(true);
  EXPECT_EQ(GameDataManager::GetLookAtPos(), glm::vec3(0)) << "a destroyed target counts as none";
  EXPECT_FALSE(GameDataManager::IsCatchSomething());
}

TEST_F(HubTest, StageStartEventIsSentOnlyWhenOwedAndOnce) {
  int sent = 0, raised = 0;
  GameDataManager::SetStageStartEventSender([&] { ++sent; });
  GameDataManager::AddOnStageStart(nullptr, [&] { ++raised; });
  GameDataManager::TryEventStageStart();
  // With nothing owed, neither the sender nor the handlers may run.
  EXPECT_EQ(sent + raised, 0);
  GameDataManager::SetWaitEventStageStart(true);
  // The first call uses up the owed event, so the second finds nothing to send.
  GameDataManager::TryEventStageStart();
  GameDataManager::TryEventStageStart();
  EXPECT_EQ(sent, 1);
  EXPECT_EQ(raised, 1);
  EXPECT_FALSE(GameDataManager::WaitEventStageStart());
}

TEST_F(HubTest, MainGameStartIsForcedOffOutsideMainMode) {
  std::vector<bool> seen;
  GameDataManager::AddOnMainGameStart(nullptr, [&](bool b) { seen.push_back(b); });
  GameDataManager::SetGameMode(GameMode::endlessBattle);
  // Outside main mode the request becomes false. That is already the current value, so no handler
  // hears of it.
  GameDataManager::SetIsMainGameStart(true);
  EXPECT_TRUE(seen.empty());
  GameDataManager::SetGameMode(GameMode::main);
  GameDataManager::SetIsMainGameStart(true);
  GameDataManager::SetIsMainGameStart(true);
  // The repeated true is no change either, which leaves a single notification.
  EXPECT_EQ(seen, (std::vector<bool>{true}));
}

TEST_F(HubTest, PlayerMoveLengthAddsTheStartSection) {
  GameDataManager::AddPlayerMoveLength(2.5f);
  EXPECT_FLOAT_EQ(GameDataManager::GetPlayerMoveLength(), 2.5f);
  store.SetInt("LevelStartPos", 3);
  // Start position 3 adds (3 - 1) * 5 = 10 to the 2.5 moved. With no position stored, nothing was
  // added above.
  EXPECT_FLOAT_EQ(GameDataManager::GetPlayerMoveLength(), 12.5f);
  GameDataManager::ResetGamePlayData();
  // The reset drops the 2.5 moved in play but keeps the 10 from the stored start position.
  EXPECT_FLOAT_EQ(GameDataManager::GetPlayerMoveLength(), 10.0f);
  EXPECT_EQ(GameDataManager::GetMutekiTime(), 10);
}

TEST_F(HubTest, HandlersOfDestroyedOwnersAreSkippedAcrossReloads) {
  World w;
  int kills = 0;
  GameObject* first = w.CreateObject("controller");
  // Both handlers raise the same counter, so a final 1 means only the living owner's handler ran.
  GameDataManager::AddOnDebugChangeUserSegment(first, [&](const std::string&) { ++kills; });
  w.Destroy(first);
  w.Frame(1 / 60.f);
  GameObject* second = w.CreateObject("controller");
  GameDataManager::AddOnDebugChangeUserSegment(second, [&](const std::string&) { ++kills; });
  GameDataManager::OnDebugChangeUserSegment("Aim_ON");
  EXPECT_EQ(kills, 1);
}

}  // namespace
}  // namespace wf
