// The endless button on the game's screen: when it is shown and pressable, the switch of mode and
// the life it costs, the rewarded-ad offer, and the add-life animation of flying icons.
#include <gtest/gtest.h>

#include "endless/EndlessTestSupport.h"
#include "foundation/SaveDataManager.h"
#include "platform/ui/UIAlphaGroup.h"
#include "ui/CustomButton.h"

#include <cmath>

namespace wf::test {
namespace {

class EndlessButton : public EndlessScene {
 protected:
  void Reopen() {
    world.reset();
    GameDataManager::ResetForTests();
    Open();
  }
  int FlyingIcons() const {
    int n = 0;
    for (Transform* t : world->Find("InGameUI/EndlessButton/FlyIcons")->transform().children())
      if (!t->gameObject().IsDestroyRequested()) ++n;
    return n;
  }
  float Alpha(const char* path) const { return world->Find(path)->GetComponent<UIAlphaGroup>()->alpha(); }
};

TEST_F(EndlessButton, ShownOnlyWithTheModeOnAndFromTheThresholdStage) {
  store.SetInt("endlessLife", 2);
  store.SetInt("isDirectFirstOpenEndlessBattle", 1);
  Open();
  const int threshold = GameDataManager::ShowEndlessBattleButtonStage();
  struct Case {
    int unlimited, stage;
    bool shown;
  } cases[] = {
      {0, threshold + 30, false}, {1, threshold - 1, false}, {1, threshold, true}, {1, threshold + 30, true}};
  for (const Case& c : cases) {
    store.SetInt("UnlimitedMode_ON", c.unlimited);
    store.SetInt("currentStage", c.stage);
    Reopen();
    Seconds(1.0f);
    ButtonGoEndlessMode* b = Button();
    EXPECT_EQ(b->IsShow(), c.shown) << c.unlimited << " " << c.stage;
    EXPECT_EQ(b->OffersPress(), c.shown) << c.unlimited << " " << c.stage;
    if (!c.shown) {
      EXPECT_EQ(b->button()->transform().localScale().x, 0.0f);
    }
  }
}

TEST_F(EndlessButton, ReachingTheThresholdStageShowsItWithThePopAnimation) {
  StoreEndlessReady(2);
  Open();
  const int threshold = GameDataManager::ShowEndlessBattleButtonStage();
  store.SetInt("currentStage", threshold - 1);
  Reopen();
  Seconds(1.0f);
  ASSERT_FALSE(Button()->IsShow());
  store.SetInt("currentStage", threshold);
  GameDataManager::AddEndlessLife(0);  // what a stage start or a kill raises
  ASSERT_TRUE(Button()->IsShow());
  float most = 0;
  for (int i = 0; i < 60; ++i) {
    Frames(1);
    most = std::max(most, Button()->button()->transform().localScale().x);
  }
  EXPECT_GT(most, 1.05f);  // up to 1.1, then back to 1
  EXPECT_NEAR(Button()->button()->transform().localScale().x, 1.0f, 1e-3f);
}

TEST_F(EndlessButton, APressGoesEndlessAndTheFirstTouchStartsTheRunForOneLife) {
  StoreEndlessReady(3);
  Open();
  Seconds(1.0f);
  ASSERT_TRUE(Button()->OffersPress());
  Tap(Centre(Button()->button()));
  Frames(2);
  EXPECT_EQ(GameDataManager::GetGameMode(), GameMode::endlessBattle);
  EXPECT_EQ(GameDataManager::GetGameState(), GameState::startWait);
  EXPECT_TRUE(Button()->IsShow());
  EXPECT_TRUE(world->Find("InGameUI/EndlessButton/Button/GoMainIcon")->activeSelf());
  EXPECT_FALSE(world->Find("InGameUI/EndlessButton/Button/GoEndlessIcon")->activeSelf());
  EXPECT_EQ(store.GetInt("endlessLife", -1), 3);  // going there is free
  Tap({270, 600});
  EXPECT_EQ(GameDataManager::GetGameState(), GameState::main);
  EXPECT_EQ(store.GetInt("endlessLife", -1), 2);
  EXPECT_EQ(store.GetInt("playEndlessCount", -1), 1);
  EXPECT_FALSE(Button()->button()->gameObject().activeSelf());
  EXPECT_EQ(Rig()->State(), PlayerState::move);
}

TEST_F(EndlessButton, WithNoLifeTheRewardedOfferDecidesWhetherItCanBePressed) {
  StoreEndlessReady(0);
  store.SetInt("Rewarded_Life_ON", 0);
  Open();
  Seconds(1.0f);
  ButtonGoEndlessMode* b = Button();
  EXPECT_TRUE(b->IsShow());
  EXPECT_FALSE(b->IsActive());
  EXPECT_NEAR(b->button()->transform().localScale().x, 0.9f, 1e-4f);
  Tap(Centre(b->button()));
  Frames(2);
  EXPECT_EQ(GameDataManager::GetGameMode(), GameMode::main);

  store.SetInt("Rewarded_Life_ON", 1);
  Reopen();
  Seconds(3.0f);  // the rewarded ad loads
  b = Button();
  EXPECT_TRUE(b->IsActive());
  EXPECT_EQ(Alpha("InGameUI/EndlessButton/Button/WatchReward"), 1.0f);
  EXPECT_EQ(Alpha("InGameUI/EndlessButton/Button/LifeView"), 0.0f);
  Tap(Centre(b->button()));
  Seconds(7.0f);  // the ad plays (5 s) and closes itself headless
  EXPECT_EQ(GameDataManager::GetGameMode(), GameMode::endlessBattle);
  EXPECT_EQ(store.GetInt("endlessLife", -1), 1);  // the rewarded life, not spent before the first touch
}

TEST_F(EndlessButton, TwoToFiveLivesFliesThreeIconsAndFinishesOnceAfterTheLast) {
  StoreEndlessReady(2);
  Open();
  Seconds(1.5f);
  ButtonGoEndlessMode* b = Button();
  ASSERT_EQ(b->CurrentViewLife(), 2);
  store.SetInt("isDirectFirstOpenEndlessBattle", 0);
  GameDataManager::AddEndlessLife(3);
  EXPECT_TRUE(b->IsAddLifeAnimationPlaying());
  EXPECT_TRUE(b->IsGuageAnimationLock());
  EXPECT_EQ(FlyingIcons(), 3);  // the icon itself and two clones
  int frameAtFive = -1, flagFrame = -1, frame = 0;
  std::vector<int> iconsAtFive;
  while (frame < 60 * 8) {
    Frames(1);
    ++frame;
    if (frameAtFive < 0 && b->CurrentViewLife() == 5) {
      frameAtFive = frame;
      iconsAtFive.push_back(FlyingIcons());
    }
    if (flagFrame < 0 && store.GetInt("isDirectFirstOpenEndlessBattle", 0) == 1) {
      flagFrame = frame;
      iconsAtFive.push_back(FlyingIcons());
    }
  }
  ASSERT_GT(frameAtFive, 0);
  ASSERT_GT(flagFrame, frameAtFive);
  // The count shows 5 at the first landing (two icons still flying), the flag after the third.
  EXPECT_EQ(iconsAtFive[0], 3);
  EXPECT_GE(flagFrame - frameAtFive, 12);  // two more landings, 0.1 s apart at least
  EXPECT_EQ(FlyingIcons(), 1);             // the clones are gone, the icon itself stays
  EXPECT_EQ(world->Find("InGameUI/EndlessButton/FlyIcons/FlyIcon")->transform().localScale().x, 0.0f);
  EXPECT_FALSE(b->IsGuageAnimationLock());
  EXPECT_EQ(b->WaitViewLife(), 5);
}

TEST_F(EndlessButton, AGaugeIncreaseDuringTheAddLifeFillWaitsForIt) {
  StoreEndlessReady(2);
  Open();
  Seconds(1.5f);
  ButtonGoEndlessMode* b = Button();
  auto* ts = world->GetSystem<TweenScheduler>();
  GameDataManager::AddEndlessLife(2);
  ASSERT_TRUE(b->IsGuageAnimationLock());
  const size_t tweens = ts->ActiveCount();
  GameDataManager::AddEndlessLifeGuage(0.3f);  // no new life
  EXPECT_EQ(ts->ActiveCount(), tweens);        // no gauge tween of its own
  Seconds(6.0f);
  ASSERT_FALSE(b->IsAddLifeAnimationPlaying());
  ASSERT_FALSE(b->IsGuageAnimationLock());
  GameDataManager::AddEndlessLifeGuage(0.0f);  // the next refresh moves the gauge
  Seconds(1.0f);
  EXPECT_NEAR(b->ViewGuage(), store.GetFloat("endlessLifeGuage", 0), 1e-3f);
}

}  // namespace
}  // namespace wf::test

namespace wf::test {
namespace {

// Stored lives and gauge from a damaged file or a bad --set: one log line each, the value
// clamped, and the button and the run work on.
TEST_F(EndlessScene, StoredLivesAndGaugeOutOfRangeAreClampedWithOneLine) {
  struct Case {
    int lives;
    float gauge;
    int livesAfter;
    float gaugeAfter;
    int lines;
  } cases[] = {{-5, 0.5f, 0, 0.5f, 1},         {2000000000, 0.25f, SaveDataManager::MAX_ENDLESS_LIFE, 0.25f, 1},
               {3, std::nanf(""), 3, 0.0f, 1}, {3, -1.0f, 3, 0.0f, 1},
               {3, 1e30f, 4, 0.0f, 1},  // a full gauge: the next kill turns it into a life
               {2, 0.5f, 2, 0.5f, 0}};
  for (const Case& c : cases) {
    world.reset();
    GameDataManager::ResetForTests();
    StoreEndlessReady(c.lives);
    store.SetFloat("endlessLifeGuage", c.gauge);
    std::string log = CaptureLog([&] {
      Open();
      Seconds(1.0f);
      GameDataManager::CountUpEnemyKill(0.0f);  // a kill reads both again
    });
    int lines = 0;
    for (size_t at = 0; (at = log.find("endlessLife", at)) != std::string::npos; ++at) ++lines;
    EXPECT_EQ(lines, c.lines) << log;
    EXPECT_EQ(store.GetInt("endlessLife", -1), c.livesAfter) << c.lives;
    EXPECT_NEAR(store.GetFloat("endlessLifeGuage", -1), c.gaugeAfter, 1e-6f) << c.gauge;
    EXPECT_EQ(Button()->IsShow(), true);
    EXPECT_EQ(Button()->WaitViewLife(), c.livesAfter);
  }
}

}  // namespace
}  // namespace wf::test
