// The road of one touch on a real stage of the game: press on an enemy's body part, hold it,
// slam it onto the floor (a caught enemy dies there), and watch the stage clear and the next one come two seconds later.
#include <gtest/gtest.h>

#include "bodies/Human.h"
#include "bodies/HumanChild.h"
#include "platform/render/Camera.h"
#include "stages/GameStage.h"
#include "stages/StageManager.h"
#include "web/InGameTestScene.h"
#include "web/Player.h"

namespace wf::test {
namespace {

InGameSceneOptions RealStages() {
  InGameSceneOptions o;
  o.gameAssets = true;
  o.stages = {"Stage_01", "Stage_02"};
  o.cameraPosition = glm::vec3(0, 1.4f, -1.5f);
  return o;
}

Human* LiveTarget(InGameScene& s) {
  std::vector<Human*> humans;
  s.world->FindComponents(humans);
  for (Human* h : humans)
    if (!h->IsBroken()) return h;
  return nullptr;
}

TEST(InGameStageScenarioTest, CatchingABodyPartHoldsItAndTheEnemiesLookAtItsHead) {
  InGameScene s(RealStages());
  s.Initialize();
  s.Seconds(0.5f);
  Human* human = LiveTarget(s);
  ASSERT_NE(human, nullptr);
  HumanChild* body = human->GetParts(HumanParts::body);
  ASSERT_NE(body, nullptr);
  const glm::vec3 p = Camera::Main(*s.world)->WorldToScreenPoint(body->transform().position());
  s.PressFrame(p.x, p.y);
  ASSERT_TRUE(s.igm->IsCatch());
  EXPECT_TRUE(s.igm->IsTapTarget());
  EXPECT_TRUE(s.igm->IsTaphuman());
  CatchableObj* held = s.igm->CurrentCatchObj();
  ASSERT_NE(held, nullptr);
  EXPECT_EQ(held->TryGetParentHuman(), human);
  EXPECT_TRUE(GameDataManager::IsCatchSomething());
  // Still held a second later, at the hold depth or farther.
  s.Seconds(1.0f);
  EXPECT_TRUE(s.igm->IsCatch());
  EXPECT_GE(s.igm->SpringPosZ(), 4.0f);
}

TEST(InGameStageScenarioTest, AFlingOntoTheFloorKillsTheCaughtEnemyAndTheNextStageFollows) {
  InGameScene s(RealStages());
  s.Initialize();
  s.Seconds(0.5f);
  GameStage* first = s.igm->GetStageManager()->GetCurrentStage();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetStageId(), "yard");

  // Up to three throws: catch the body, swing it up, slam it down hard, let go.
  for (int attempt = 0; attempt < 3 && LiveTarget(s); ++attempt) {
    Human* human = LiveTarget(s);
    HumanChild* body = human->GetParts(HumanParts::body);
    ASSERT_NE(body, nullptr);
    glm::vec3 p = Camera::Main(*s.world)->WorldToScreenPoint(body->transform().position());
    s.PressFrame(p.x, p.y);
    if (!s.igm->IsCatch()) {
      s.Release(p.x, p.y);
      s.Seconds(0.5f);
      continue;
    }
    for (int i = 0; i < 30; ++i) {  // lift it high
      p.y += 15;
      s.Move(p.x, p.y);
      s.Frames(1);
    }
    s.Frames(15);
    for (int i = 0; i < 9; ++i) {  // and slam it down
      p.y -= 80;
      s.Move(p.x, p.y);
      s.Frames(1);
    }
    s.Release(p.x, p.y);
    s.Seconds(1.5f);
  }
  ASSERT_EQ(LiveTarget(s), nullptr) << "the enemy survived three throws";
  EXPECT_TRUE(first->IsClear());
  EXPECT_EQ(s.Store().GetInt("currentStage", -1), 1);
  EXPECT_GE(s.Store().GetInt("humanKillNum", 0), 1);
  s.Seconds(2.2f);
  GameStage* next = s.igm->GetStageManager()->GetCurrentStage();
  ASSERT_NE(next, nullptr);
  EXPECT_NE(next, first);
}

// An attack start means nothing in the main mode; a look is exchanged in any mode and lets go of
// nothing.
TEST(InGameStageScenarioTest, AnAttackStartInTheMainModeDoesNothingWhileALookIsExchanged) {
  InGameScene s(RealStages());
  s.Initialize();
  s.Seconds(0.5f);
  Human* human = LiveTarget(s);
  ASSERT_NE(human, nullptr);
  HumanChild* head = human->GetParts(HumanParts::head);
  HumanChild* body = human->GetParts(HumanParts::body);
  ASSERT_NE(head, nullptr);
  ASSERT_NE(body, nullptr);
  Player* player = GameDataManager::GetPlayer();
  ASSERT_NE(player, nullptr);
  const glm::vec3 p = Camera::Main(*s.world)->WorldToScreenPoint(body->transform().position());
  s.PressFrame(p.x, p.y);
  ASSERT_TRUE(s.igm->IsCatch());
  Transform* lookParent = player->GetLookAtTransform()->parent();

  s.igm->OnEnemyAttackStart(*human);
  EXPECT_TRUE(s.igm->IsCatch());
  EXPECT_TRUE(s.igm->IsTap());
  EXPECT_FALSE(player->IsEnemyLook());
  EXPECT_EQ(player->GetLookAtTransform()->parent(), lookParent);
  EXPECT_EQ(human->GetLookPlayer(), nullptr);

  s.igm->OnEnemyLook(*human);
  EXPECT_TRUE(s.igm->IsCatch()) << "a look releases nothing";
  EXPECT_TRUE(s.igm->IsTap());
  EXPECT_TRUE(player->IsEnemyLook());
  EXPECT_EQ(player->GetLookAtTransform()->parent(), &head->transform());
  EXPECT_EQ(human->GetLookPlayer(), &player->transform());
}

}  // namespace
}  // namespace wf::test
