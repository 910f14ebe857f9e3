// The controller's loop: mode changes and the start wait, the endless run's first touch, state
// notifications, and the tap report of a touch.
#include <gtest/gtest.h>

#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "web/InGameTestScene.h"
#include "web/Player.h"

namespace wf::test {
namespace {

TEST(InGameLoopTest, AfterAModeChangeTheTouchLoopRunsFromTheSecondFrame) {
  InGameScene s;
  s.Initialize();
  s.AddBox(3);
  s.Frames(1);
  s.igm->ChangeGameMode(GameMode::main);
  EXPECT_EQ(s.igm->GetGameState(), GameState::startWait);
  s.PressFrame(InGameScene::CX, InGameScene::CY);
  EXPECT_EQ(s.igm->GetGameState(), GameState::main);
  EXPECT_FALSE(s.igm->IsCatch()) << "the first frame only leaves the start wait";
  s.Frames(1);
  EXPECT_TRUE(s.igm->IsCatch());
  EXPECT_TRUE(s.igm->IsTapTarget()) << "the touch registers in the loop's first frame";
}

// The fling thresholds scale with the kill strength the stored flag picks (k / 30; the body speed
// keeps a floor of 5 units per second).
TEST(InGameLoopTest, FlingThresholdsScaleWithTheKillStrength) {
  struct Case {
    int flag;
    float speed, away, bodySpeed;
  } cases[] = {
      {0, 20 * 8 / 30.0f, 500 * 8 / 30.0f, 5 * 8 / 30.0f + 5},  // k = 8: 5.33, 133.3, 6.33
      {1, 20 * 10 / 30.0f, 500 * 10 / 30.0f, 5 * 10 / 30.0f + 5},
      {2, 20 * 12 / 30.0f, 500 * 12 / 30.0f, 5 * 12 / 30.0f + 5},
  };
  for (const Case& c : cases) {
    InGameScene s;
    s.Store().SetInt("killShockStrength", c.flag);
    s.Initialize();
    EXPECT_NEAR(s.igm->FastSwipeSpeed(), c.speed, 1e-4f) << c.flag;
    EXPECT_NEAR(s.igm->FastSwipeAway(), c.away, 1e-3f) << c.flag;
    EXPECT_NEAR(s.igm->FastCatchObjSpd(), c.bodySpeed, 1e-4f) << c.flag;
  }
}

TEST(InGameLoopTest, SettingTheSameStateStillNotifiesTheHub) {
  InGameScene s;
  s.Initialize();
  s.Frames(1);
  int notes = 0;
  GameDataManager::AddOnChangeGameState(s.igm, [&](GameState) { ++notes; });
  s.igm->SetGameState(GameState::main);
  s.igm->SetGameState(GameState::main);
  EXPECT_EQ(notes, 2);
}

TEST(InGameLoopTest, AnEndlessRunStartsAtTheFirstTouchOffTheUIAndCostsOneLife) {
  InGameScene s;
  s.Store().SetInt("endlessLife", 3);
  s.Initialize();
  s.Frames(1);
  s.AddUIButton(100, 100);
  s.igm->ChangeGameMode(GameMode::endlessBattle);
  s.Frames(2);
  EXPECT_EQ(s.igm->GetGameState(), GameState::startWait) << "endless waits for a touch";

  s.PressFrame(100, 100);  // on the button
  s.Frames(2);
  EXPECT_EQ(s.igm->GetGameState(), GameState::startWait);
  EXPECT_EQ(s.Store().GetInt("endlessLife", -1), 3);
  s.Release(100, 100);
  s.Frames(2);

  s.PressFrame(InGameScene::CX, InGameScene::CY);
  EXPECT_EQ(s.igm->GetGameState(), GameState::main);
  EXPECT_EQ(s.Store().GetInt("endlessLife", -1), 2);
  EXPECT_EQ(s.Store().GetInt("playEndlessCount", -1), 1);
  EXPECT_EQ(s.EventCount("Bonus_Stage_Start"), 1);
  Player* player = s.rig->GetComponentInChildren<Player>();
  EXPECT_EQ(player->State(), PlayerState::move);
}

// An enemy's hit ends an endless run: the state goes to result at once (recording a better
// distance), and the distance is reported rounded half to even.
TEST(InGameLoopTest, AHitInAnEndlessRunEndsItAndKeepsABetterDistance) {
  const struct {
    float run, best;
    bool newRecord;
    int reported;
  } cases[] = {{12.5f, 10, true, 12}, {13.5f, 10, true, 14}, {8.0f, 10, false, 8}};
  for (auto c : cases) {
    InGameScene s;
    s.Store().SetInt("endlessLife", 3);
    s.Store().SetFloat("EndlessBattleBestScore", c.best);
    s.Initialize();
    s.Frames(1);
    s.igm->ChangeGameMode(GameMode::endlessBattle);
    s.PressFrame(InGameScene::CX, InGameScene::CY);
    ASSERT_EQ(s.igm->GetGameState(), GameState::main);
    GameDataManager::AddPlayerMoveLength(c.run);
    s.Frames(1);
    EXPECT_FLOAT_EQ(s.igm->EndlessBattleLastScore(), c.run);
    s.igm->OnEnemyAttackHit();
    EXPECT_EQ(s.igm->GetGameState(), GameState::result);
    EXPECT_EQ(s.igm->IsEndlessBattleNewRecord(), c.newRecord) << c.run;
    EXPECT_FLOAT_EQ(s.Store().GetFloat("EndlessBattleBestScore", -1), c.newRecord ? c.run : c.best);
    EXPECT_EQ(s.LastEventInt("Bonus_Stage_Finish", "Record"), c.reported) << c.run;
    s.Seconds(3);
    EXPECT_EQ(s.igm->GetGameState(), GameState::result) << "the result screen waits for a continue";
  }
}

TEST(InGameLoopTest, ATouchReportsWhereItLanded) {
  struct Case {
    const char* what;
    bool onBox;
    bool onHand;
    int location;
    int isThread;
  };
  const Case cases[] = {
      {"a prop caught in the first frame", true, false, 3, 1},
      {"the hand, nothing caught", false, true, 2, 0},
      {"empty space", false, false, 1, 0},
  };
  for (const Case& c : cases) {
    InGameScene s;
    s.Initialize();
    s.AddBox(3, 2, 0.5f, 0);
    // A hand collider off to the side of the screen.
    GameObject* hand = s.world->CreateObject("handCollider");
    hand->SetLayer(Layers::NameToLayer("Hand"));
    hand->transform().SetPosition(glm::vec3(1.2f, 0.2f, 3));
    hand->AddComponent<BoxCollider>()->SetSize(glm::vec3(0.4f));
    s.Frames(1);
    Camera* cam = Camera::Main(*s.world);
    const glm::vec3 onHand = cam->WorldToScreenPoint(hand->transform().position());
    glm::vec2 p(40, 900);
    if (c.onBox) p = glm::vec2(InGameScene::CX, InGameScene::CY);
    if (c.onHand) p = glm::vec2(onHand.x, onHand.y);
    s.PressFrame(p.x, p.y);
    s.Frames(3);
    s.Release(p.x, p.y);
    s.Frames(1);
    EXPECT_EQ(s.LastEventInt("Tap_Count", "location"), c.location) << c.what;
    EXPECT_EQ(s.LastEventInt("Tap_Count", "is_thread"), c.isThread) << c.what;
    EXPECT_EQ(s.LastEventInt("Tap_Release", "location"), c.location) << c.what;
    EXPECT_EQ(s.EventCount("Tap_Release"), 1) << c.what;
    EXPECT_FALSE(s.igm->IsTap());
  }
}

// "taptime" is the touch's length rounded to a tenth, halves to the even tenth, for every whole
// number of frames: 15 frames (0.25 s) report 0.2, 45 frames (0.75 s) 0.8, 27 frames 0.4,
// 57 frames 1.0 (a float sum of the frame times lands just below those halves).
TEST(InGameLoop, TapTimeRoundsEveryWholeNumberOfFramesHalfToEven) {
  InGameScene s;
  s.Initialize();
  s.Frames(1);
  for (int held = 1; held <= 130; ++held) {
    SCOPED_TRACE(held);
    s.PressFrame(40, 900);
    s.Frames(held - 1);
    // The frames the touch was counted for (the release frame adds none).
    const int frames = static_cast<int>(std::lround(s.igm->TapTime() * 60));
    s.Release(40, 900);
    s.Frames(1);
    double got = s.LastEventDouble("Tap_Release", "taptime");
    // Tenths: frames / 6, halves (frames = 6k + 3) to the even k.
    int tenths = frames / 6, rest = frames % 6;
    if (rest > 3 || (rest == 3 && tenths % 2 == 1)) ++tenths;
    EXPECT_DOUBLE_EQ(got, tenths / 10.0) << frames << " frames";
    s.Frames(2);
  }
}

}  // namespace
}  // namespace wf::test
