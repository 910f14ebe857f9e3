// The outcome of a stage: clear and the next stage, the debug stage loop, the review request, the
// undo button, a defeat in the main mode, and the missed shots' ropes.
#include <cmath>

#include <gtest/gtest.h>

#include "feedback/EffectManager.h"
#include "feedback/MissRope.h"
#include "platform/services/LocalReviewService.h"
#include "stages/GameStage.h"
#include "stages/StageManager.h"
#include "web/InGameTestScene.h"
#include "web/Player.h"

namespace wf::test {
namespace {

// A stage with no target clears in its first frame, so each of these starts with a clear.
InGameSceneOptions ClearingStage() {
  // The options name one stage, so RigTemplate writes a level bundle with EmptyStage as its single
  // entry.
  InGameSceneOptions o;
  o.stages = {"EmptyStage"};
  return o;
}

// Tests compare this pointer with one taken earlier to tell a newly loaded stage from the old. The
// earlier stage may be gone by then, so after a stage change the old pointer is compared but not
// dereferenced.
GameStage* CurrentStage(InGameScene& s) { return s.igm->GetStageManager()->GetCurrentStage(); }

TEST(InGameOutcomeTest, AClearWhileHoldingKeepsTheBodyForThePauseThenReleasesIt) {
  InGameScene s(ClearingStage());
  // Stored values go in before Initialize. The clear in the first frame then moves the number from
  // 4 to 5.
  s.Store().SetInt("currentStage", 4);
  s.Initialize();
  CountingCatchable* box = s.AddBox(3);
  GameStage* first = CurrentStage(s);
  ASSERT_NE(first, nullptr);
  s.PressFrame(InGameScene::CX, InGameScene::CY);  // the stage clears in this frame too
  EXPECT_EQ(s.Store().GetInt("currentStage", -1), 5);
  EXPECT_TRUE(s.igm->IsStageContinueWait());
  // The press fell in the scene's first frame, so the catch shows one frame later. Tests that run
  // a frame before pressing see the catch in the press frame itself.
  s.Frames(1);
  ASSERT_TRUE(s.igm->IsCatch());

  // At 60 frames a second this is 108 frames, about 110 with the two before it, which is just
  // short of the two-second pause (120 frames).
  s.Seconds(1.8f);
  EXPECT_TRUE(s.igm->IsCatch()) << "held through the pause";
  EXPECT_EQ(box->releases, 0);
  int frames = 0;
  // The limit of 30 frames reaches past the end of the pause, and it makes a release that never
  // comes fail the check below instead of looping forever.
  while (box->releases == 0 && frames < 30) {
    s.Frames(1);
    ++frames;
  }
  EXPECT_EQ(box->releases, 1) << "released when the next stage loads";
  GameStage* next = CurrentStage(s);
  EXPECT_NE(next, nullptr);
  EXPECT_NE(next, first);
}

// Switching to the endless mode during the pause after a clear drops the pending next stage.
TEST(InGameOutcomeTest, AnEndlessSwitchDuringThePauseDropsThePendingNextStage) {
  InGameScene s(ClearingStage());
  s.Initialize();
  // The listener is in place before the frame in which the stage clears. The zero at the end
  // therefore shows that the clear itself does not call it either; the call belongs to the
  // next-stage step.
  int clears = 0;
  s.igm->AddOnClear(s.igm, [&] { ++clears; });
  s.Frames(1);
  ASSERT_TRUE(s.igm->IsStageContinueWait());
  s.igm->ChangeGameMode(GameMode::endlessBattle);
  EXPECT_FALSE(s.igm->IsStageContinueWait());
  EXPECT_EQ(s.igm->GetGameState(), GameState::startWait);
  // This is longer than the two-second pause, so a step that was still pending would have run by
  // now.
  s.Seconds(2.5f);
  EXPECT_EQ(clears, 0) << "no next-stage step ran";
}

TEST(InGameOutcomeTest, TheDebugStageLoopReplaysTheStageNumberWithAWholeNextStageStep) {
  InGameScene s(ClearingStage());
  s.Store().SetInt("currentStage", 3);
  int adOffers = 0;
  // This callback counts the offers and does not send the stage-start event, which is why the
  // event is still owed at the end of the test.
  s.igm->SetTryShowInterstitialAdAction([&] { ++adOffers; });
  s.Initialize();
  s.igm->SetDebugStageLoop(true);
  GameStage* first = CurrentStage(s);
  s.Frames(1);
  EXPECT_EQ(s.Store().GetInt("currentStage", -1), 3);
  // With the frame above this makes about 127 frames: past one pause of 120 frames but well short
  // of a second, so exactly one offer is expected.
  s.Seconds(2.1f);
  EXPECT_EQ(s.Store().GetInt("currentStage", -1), 3);
  EXPECT_NE(CurrentStage(s), first) << "a new stage object";
  EXPECT_EQ(adOffers, 1);
  EXPECT_TRUE(GameDataManager::WaitEventStageStart()) << "the stage-start event is owed";
}

TEST(InGameOutcomeTest, WithInterstitialsOffTheStageStartEventStaysOwed) {
  InGameScene s(ClearingStage());
  int adOffers = 0;
  s.igm->SetTryShowInterstitialAdAction([&] { ++adOffers; });
  // With the flag off the callback is not called at all, so nothing gets the chance to send the
  // owed event.
  s.igm->SetDebugEnebleInste(false);
  s.Initialize();
  s.Seconds(2.2f);
  EXPECT_EQ(adOffers, 0);
  EXPECT_TRUE(GameDataManager::WaitEventStageStart());
}

// The review comes on reaching the 1-based stage 30, 60…, when the owed stage-start event is sent.
TEST(InGameOutcomeTest, TheReviewIsRequestedOnReachingEveryThirtiethStage) {
  // The stored number is 0-based. From 28 the first clear stores 29, which is the 1-based stage
  // 30, and the review comes. From 27 the event goes out for stage 29, from 29 for stage 31, so
  // neither asks. From 58 the clear reaches stage 60.
  const std::pair<int, int> cases[] = {{28, 1}, {27, 0}, {29, 0}, {58, 1}};
  for (auto [stored, requests] : cases) {
    InGameScene s(ClearingStage());
    s.Store().SetInt("currentStage", stored);
    // The callback sends the owed event itself, because the review hangs on that sending and not
    // on the clear.
    s.igm->SetTryShowInterstitialAdAction([] { GameDataManager::TryEventStageStart(); });
    s.Initialize();
    // About 138 frames cover one pause and the clear of the stage after it, but not a second
    // pause. From 27 the number does get to 29, yet the start of that stage, and with it a review,
    // lies beyond this time.
    s.Seconds(2.3f);
    // The next stage has no target either and clears at once, one more step on.
    EXPECT_EQ(s.Store().GetInt("currentStage", -1), stored + 2);
    EXPECT_EQ(s.services->localReview().requests(), requests) << "stored " << stored;
  }
}

TEST(InGameOutcomeTest, UndoRestoresTheCountersOfTheStageStartAndReloadsTheStage) {
  InGameScene s(ClearingStage());
  // These three values must be stored before Initialize, since undo returns to what the counters
  // held when the stage started.
  s.Store().SetInt("humanKillNum", 5);
  s.Store().SetInt("endlessLife", 2);
  s.Store().SetFloat("endlessLifeGuage", 0.5f);
  s.Initialize();
  GameStage* first = CurrentStage(s);
  s.Frames(1);
  // The stage has already cleared and its pause is running. All three counters are changed now so
  // that each one shows whether undo put it back.
  s.Store().SetInt("humanKillNum", 9);
  s.Store().SetInt("endlessLife", 0);
  s.Store().SetFloat("endlessLifeGuage", 0.9f);
  s.igm->OnClickUndo();
  EXPECT_EQ(s.Store().GetInt("humanKillNum", -1), 5);
  EXPECT_EQ(s.Store().GetInt("endlessLife", -1), 2);
  EXPECT_FLOAT_EQ(s.Store().GetFloat("endlessLifeGuage", -1), 0.5f);
  EXPECT_NE(CurrentStage(s), first);
}

TEST(InGameOutcomeTest, ADefeatInTheMainModeReplaysTheStageAndKeepsTheCounters) {
  InGameScene s;
  s.Store().SetInt("humanKillNum", 5);
  s.Initialize();
  s.Frames(1);
  Player* player = s.rig->GetComponentInChildren<Player>();
  ASSERT_NE(player, nullptr);
  // The start position is kept before the hit, to check later that the replay puts the player back
  // there.
  const glm::vec3 home = player->transform().position();
  s.AddBox(3);
  s.Frames(1);
  s.PressFrame(InGameScene::CX, InGameScene::CY);
  ASSERT_TRUE(s.igm->IsCatch());
  // The count is changed after the stage start, so the 7 at the end tells a replay from an undo,
  // which would bring back the 5.
  s.Store().SetInt("humanKillNum", 7);

  s.igm->OnEnemyAttackHit();
  EXPECT_FALSE(s.igm->IsCatch()) << "the hit drops the body at once";
  EXPECT_EQ(s.igm->GetGameState(), GameState::main);
  // The defeat takes time: after one second the player is down and the stage has not restarted,
  // and within three more it has.
  s.Seconds(1.0f);
  EXPECT_TRUE(player->isDown());
  s.Seconds(3.0f);
  EXPECT_FALSE(player->isDown()) << "the stage started again";
  EXPECT_NEAR(glm::distance(player->transform().position(), home), 0, 1e-4f);
  EXPECT_EQ(s.Store().GetInt("humanKillNum", -1), 7);
  EXPECT_EQ(s.igm->GetGameState(), GameState::main);
}

// A bullet landing in the pause after a clear leaves the rig standing: the restart that follows
// a fall would otherwise replay the stage loaded next.
TEST(InGameOutcomeTest, AHitInThePauseAfterAClearLeavesTheRigStanding) {
  InGameScene s(ClearingStage());
  s.Initialize();
  s.Frames(1);
  ASSERT_TRUE(s.igm->IsStageContinueWait());
  Player* player = s.rig->GetComponentInChildren<Player>();
  ASSERT_NE(player, nullptr);
  s.igm->OnEnemyAttackHit();
  s.Seconds(1.0f);
  EXPECT_FALSE(player->isDown());
}

TEST(InGameOutcomeTest, AnAttackCancelInTheMainModeDoesNothing) {
  InGameScene s;
  s.Initialize();
  s.AddBox(3);
  s.Frames(1);
  s.PressFrame(InGameScene::CX, InGameScene::CY);
  ASSERT_TRUE(s.igm->IsCatch());
  // A body is held first, so a cancel that acted in this mode would show by dropping it. The extra
  // frame catches an effect that comes late.
  s.igm->OnEnemyAttackCansel();
  s.Frames(1);
  EXPECT_TRUE(s.igm->IsCatch());
  EXPECT_EQ(s.igm->GetGameState(), GameState::main);
}

TEST(InGameOutcomeTest, ThreeMissedShotsLeaveTwoRopes) {
  InGameSceneOptions o;
  o.effects = true;
  InGameScene s(o);
  // Without this flag a press on nothing fires no shot, as WithAimOffAnEmptyPressFiresNothing
  // checks.
  s.Store().SetInt("Aim_ON", 1);
  s.Initialize();
  s.Frames(1);
  for (int shot = 0; shot < 3; ++shot) {
    s.PressFrame(InGameScene::CX, InGameScene::CY);
    EXPECT_TRUE(s.igm->IsNotCatchShot()) << shot;
    s.Frames(5);  // holding on does not fire again
    s.Release(InGameScene::CX, InGameScene::CY);
    // Half a second lets the shot end, so the next press counts as a new one.
    s.Seconds(0.5f);
    EXPECT_FALSE(s.igm->IsNotCatchShot()) << shot;
  }
  std::vector<MissRope*> ropes;
  s.world->FindComponents(ropes);
  // Three shots were fired and two ropes are still in the world, so an older one has been removed.
  EXPECT_EQ(ropes.size(), 2u);
}

// While a missed rope is in flight the hand stays where the shot aimed; once the shot is over a
// finger still down turns it toward the aim again, and still fires nothing more.
TEST(InGameOutcomeTest, AMissedShotHoldsTheHandsAimUntilItIsOver) {
  InGameSceneOptions o;
  o.effects = true;
  InGameScene s(o);
  s.Store().SetInt("Aim_ON", 1);
  s.Initialize();
  s.Frames(1);
  Transform* hand = s.Find("Controller/handParent");
  ASSERT_NE(hand, nullptr);
  // The press is 100 pixels right of the centre and the later move goes 100 pixels left of it, so
  // the two aims differ far more than the tolerance below.
  s.PressFrame(InGameScene::CX + 100, InGameScene::CY);
  ASSERT_TRUE(s.igm->IsNotCatchShot());
  // |dot| of two unit quaternions is 1 exactly when they turn alike.
  auto same = [](const glm::quat& a, const glm::quat& b) { return std::fabs(glm::dot(a, b)) > 0.99999f; };
  // This is a copy taken after the press frame, when the hand has already turned toward the shot.
  const glm::quat aimed = hand->rotation();
  s.Move(InGameScene::CX - 100, InGameScene::CY);
  s.Frames(3);
  EXPECT_TRUE(same(hand->rotation(), aimed)) << "no turn while the rope is in flight";
  s.Seconds(0.5f);
  EXPECT_FALSE(s.igm->IsNotCatchShot());
  EXPECT_FALSE(same(hand->rotation(), aimed)) << "the finger still down turns the hand again";
  std::vector<MissRope*> ropes;
  s.world->FindComponents(ropes);
  // One rope, although the finger stayed down and moved after the shot was over.
  EXPECT_EQ(ropes.size(), 1u);
}

TEST(InGameOutcomeTest, WithAimOffAnEmptyPressFiresNothing) {
  // The effects are on here, so the missing rope comes from the aim flag and not from a rig
  // without an EffectManager.
  InGameSceneOptions o;
  o.effects = true;
  InGameScene s(o);
  s.Initialize();
  s.Frames(1);
  s.PressFrame(InGameScene::CX, InGameScene::CY);
  s.Frames(3);
  EXPECT_FALSE(s.igm->IsNotCatchShot());
  std::vector<MissRope*> ropes;
  s.world->FindComponents(ropes);
  EXPECT_TRUE(ropes.empty());
}

TEST(InGameOutcomeTest, AStageDestroyedUnderTheWebLeavesTheWebObjectsWithTheController) {
  InGameScene s(ClearingStage());
  s.Initialize();
  GameStage* stage = CurrentStage(s);
  ASSERT_NE(stage, nullptr);
  Transform* end = s.Find("Controller/end");
  Transform* web = s.Find("Controller/catchWeb");
  // The web objects are hung below a child of the stage, so the rescue has to look further up than
  // their direct parent.
  GameObject* part = s.world->CreateObject("part", &stage->transform());
  end->SetParent(&part->transform(), true);
  web->SetParent(&part->transform(), true);
  // The hook is called directly and the stage itself is not destroyed, so the parents can be
  // checked afterwards.
  s.igm->BeforeObjDestroy(stage->transform(), stage->gameObject().tag());
  EXPECT_EQ(end->parent(), &s.Controller());
  EXPECT_EQ(web->parent(), &s.Controller());
}

TEST(InGameOutcomeTest, TheRescueStopsAtAnotherRootOfTheSameTag) {
  InGameScene s(ClearingStage());
  s.Initialize();
  GameStage* stage = CurrentStage(s);
  ASSERT_NE(stage, nullptr);
  // Going up from the end object, the first one with the stage's tag is this inner root and not
  // the stage passed to the hook, so the end object stays where it is.
  GameObject* other = s.world->CreateObject("otherStage", &stage->transform());
  other->SetTag(stage->gameObject().tag());
  Transform* end = s.Find("Controller/end");
  end->SetParent(&other->transform(), true);
  s.igm->BeforeObjDestroy(stage->transform(), stage->gameObject().tag());
  EXPECT_EQ(end->parent(), &other->transform());
}

}  // namespace
}  // namespace wf::test
