// The result screen at the end of an endless run: the distance as shown, the animation and its
// tap-to-skip, the new-record point, and the continue press by lives left.
#include <gtest/gtest.h>

#include "endless/EndlessTestSupport.h"
#include "ui/CustomButton.h"

namespace wf::test {
namespace {

class EndlessResult : public EndlessScene {
 protected:
  // Into the endless mode and past the first touch: a run in progress.
  void StartRun(int lives) {
    StoreEndlessReady(lives);
    Open();
    Seconds(1.0f);
    GameDataManager::InGameMainEvent()->ChangeGameMode(GameMode::endlessBattle);
    Frames(2);
    Tap({270, 600});
    ASSERT_EQ(GameDataManager::GetGameState(), GameState::main);
  }
  bool ContinueShown() const {
    CustomButton* b = Result()->continueButton();
    return b && b->gameObject().activeInHierarchy();
  }
};

TEST_F(EndlessResult, TheDistanceIsRoundedHalvesToEvenWithAnM) {
  Open();
  struct Case {
    float length;
    const char* text;
  } cases[] = {{12.5f, "12m"}, {13.5f, "14m"}, {0.4f, "0m"}, {2.5f, "2m"}, {99.51f, "100m"}, {-0.3f, "0m"}};
  for (const Case& c : cases) {
    // The in-game UI forwards the length to the screen.
    world->FindComponent<InGameUIManager>()->SetTextPlayerMoveLength(c.length);
    EXPECT_EQ(Result()->scoreText(), c.text) << c.length;
  }
}

TEST_F(EndlessResult, ATapDuringTheAnimationShowsTheEndAtOnceAndContinueSoonAfter) {
  Open();
  Result()->ShowResult(false);
  EXPECT_EQ(Result()->State(), ResultState::animation);
  Seconds(0.3f);
  EXPECT_EQ(Result()->State(), ResultState::animation);
  input->Feed({PointerAction::Down, 270, 300});
  Frames(1);
  input->Feed({PointerAction::Up, 270, 300});
  EXPECT_EQ(Result()->State(), ResultState::continueWait);
  EXPECT_NEAR(world->Find("InGameUI/Result/Score")->transform().localScale().x, 1.0f, 1e-4f);
  EXPECT_FALSE(ContinueShown());
  Seconds(0.6f);
  EXPECT_FALSE(ContinueShown());
  Seconds(0.2f);
  EXPECT_TRUE(ContinueShown());
}

TEST_F(EndlessResult, ANewRecordStartsTheContinuePromptBeforeTheBadgeHasLanded) {
  Open();
  Result()->ShowResult(true);
  // Fade 0.1, title 0.4, pause 0.4, line 0.08, pause 0.2, band 0.3: the prompt starts at 1.48 s.
  Seconds(1.45f);
  EXPECT_EQ(Result()->State(), ResultState::animation);
  Seconds(0.1f);
  EXPECT_EQ(Result()->State(), ResultState::continueWait);
  EXPECT_FALSE(Result()->IsNewRecordShown());  // the badge comes 0.2 s later
  Seconds(0.45f);
  EXPECT_TRUE(Result()->IsNewRecordShown());
  // The continue button 0.7 s after the prompt started, not after the whole sequence.
  Seconds(0.25f);  // 2.25 s
  EXPECT_TRUE(ContinueShown());
  Seconds(1.0f);
  EXPECT_TRUE(ContinueShown());
  EXPECT_EQ(Result()->State(), ResultState::continueWait);
}

TEST_F(EndlessResult, AHitEndsTheRunAndContinueWithLivesLeftStaysEndless) {
  StartRun(2);
  Seconds(2.0f);
  GameDataManager::InGameMainEvent()->OnEnemyAttackHit();
  EXPECT_EQ(GameDataManager::GetGameState(), GameState::result);
  Seconds(5.0f);  // the knock-down, 0.75 s, then the result plays
  ASSERT_EQ(Result()->State(), ResultState::continueWait);
  EXPECT_GT(store.GetFloat("EndlessBattleBestScore", 0), 0.0f);
  ASSERT_TRUE(ContinueShown());
  Tap(Centre(Result()->continueButton()));
  Frames(3);  // the scene reloads
  EXPECT_EQ(GameDataManager::GetGameMode(), GameMode::endlessBattle);
  EXPECT_EQ(GameDataManager::GetGameState(), GameState::startWait);
  EXPECT_EQ(store.GetInt("endlessLife", -1), 1);
  ASSERT_NE(Run(), nullptr);
  EXPECT_FALSE(Run()->segmentList().empty());
}

TEST_F(EndlessResult, ContinueWithNoLifeLeftGoesBackToTheStagesOnce) {
  StartRun(1);
  ASSERT_EQ(store.GetInt("endlessLife", -1), 0);
  int modeChanges = 0;
  GameObject* counter = world->CreateObject("counter");
  world->DontDestroyOnLoad(counter);
  GameDataManager::AddOnChangeGameMode(counter, [&](GameMode) { ++modeChanges; });
  GameDataManager::InGameMainEvent()->OnEnemyAttackHit();
  Seconds(5.0f);
  Result()->ShowResult(false);  // shown again: still one continue step per press
  Result()->ShowResult(false);
  Seconds(3.0f);
  ASSERT_TRUE(ContinueShown());
  Tap(Centre(Result()->continueButton()));
  EXPECT_EQ(modeChanges, 1);
  Frames(3);
  EXPECT_EQ(GameDataManager::GetGameMode(), GameMode::main);
  EXPECT_EQ(Run(), nullptr);
}

}  // namespace
}  // namespace wf::test

namespace wf::test {
namespace {

// An attack that is called off (the enemy caught mid-swing) lets the run go on as it was: the
// state change back to the run stops the rig, and it must ride on at the speed it had.
TEST_F(EndlessResult, ACancelledAttackLetsTheRigRideOnAsBefore) {
  StartRun(2);
  Frames(2);
  for (PlayerState before : {PlayerState::move, PlayerState::battle, PlayerState::dash}) {
    Rig()->SetState(before);
    Rig()->SetIsEnemyAttackWait(true);
    GameDataManager::InGameMainEvent()->OnEnemyAttackCansel();
    EXPECT_EQ(GameDataManager::GetGameState(), GameState::main);
    EXPECT_EQ(Rig()->State(), before);
    EXPECT_FALSE(Rig()->IsEnemyAttackWait());
    const float at = igm->EndlessBattleLastScore();
    Seconds(1.0f);
    EXPECT_GT(igm->EndlessBattleLastScore(), at) << static_cast<int>(before);  // still riding
  }
}

}  // namespace
}  // namespace wf::test
