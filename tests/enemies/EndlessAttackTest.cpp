// The close-range attack of an endless-battle enemy on the real template: queued while the enemy
// flinches it starts in the first frame after the flinch, hits once _attackTime later, is
// withdrawn when the player leaves the look volume, and a catch during it sends a cancel instead
// of the hit. The kill is reported once.
#include "EnemyTestSupport.h"

#include "bodies/ChildTrigger.h"
#include "enemies/EndlessBattleHuman.h"

namespace wf::test {
namespace {

class EndlessAttack : public EnemyWorld {
 protected:
  void SetUp() override {
    EnemyWorld::SetUp();
    GameDataManager::SetGameMode(GameMode::endlessBattle);
    human = Spawn({0, 0, 2},
                  R"({"type": "EndlessBattleHuman", "_humanHub": "", "_attackTrigger": "AttackTrigger",
                      "_lookTrigger": "LookTrigger", "_attackAnimation": "HumanAttack"})",
                  R"({"name": "AttackTrigger", "components": [{"type": "ChildTrigger"}]},
                     {"name": "LookTrigger", "components": [{"type": "ChildTrigger"}]})");
    ASSERT_NE(human, nullptr);
    brain = hubObject->GetComponent<EndlessBattleHuman>();
    attack = hubObject->transform().Find("AttackTrigger")->gameObject().GetComponent<ChildTrigger>();
    look = hubObject->transform().Find("LookTrigger")->gameObject().GetComponent<ChildTrigger>();
    visitor = world->CreateObject("visitor")->AddComponent<BoxCollider>();
    Frames(2);
  }
  // Frames until the attack starts (at most `limit`); the number of frames taken.
  int FramesUntilAttack(int limit) {
    for (int i = 1; i <= limit; ++i) {
      Frames(1);
      if (events->attackStarts > 0) return i;
    }
    return -1;
  }
  Human* human = nullptr;
  EndlessBattleHuman* brain = nullptr;
  ChildTrigger* attack = nullptr;
  ChildTrigger* look = nullptr;
  Collider* visitor = nullptr;
};

TEST_F(EndlessAttack, AnAttackQueuedDuringAFlinchStartsRightAfterItAndHitsOnce) {
  human->Flinch();
  EXPECT_EQ(brain->State(), EndlessBattleHumanState::flinch);
  attack->OnTriggerEnter(*visitor);
  EXPECT_TRUE(brain->IsAttackWait());
  Seconds(1.45f);
  EXPECT_EQ(events->attackStarts, 0) << "not during the flinch";
  const int frames = FramesUntilAttack(10);
  // The flinch ends 1.5 s after it began; the wait list runs in the next frame.
  EXPECT_GE(frames, 2);
  EXPECT_LE(frames, 5);
  EXPECT_EQ(brain->State(), EndlessBattleHumanState::attack);
  EXPECT_FALSE(human->IsCanGuard()) << "catches now land on the body";
  Seconds(0.25f);
  EXPECT_EQ(events->hits, 0);
  Seconds(0.1f);
  EXPECT_EQ(events->hits, 1) << "0.3 s after the start";
  Seconds(1.0f);
  EXPECT_EQ(events->hits, 1) << "once";
  EXPECT_EQ(events->cancels, 0);
}

TEST_F(EndlessAttack, LeavingTheLookVolumeDuringTheFlinchWithdrawsTheAttack) {
  human->Flinch();
  attack->OnTriggerEnter(*visitor);
  Seconds(0.5f);
  look->OnTriggerExit(*visitor);
  EXPECT_FALSE(brain->IsAttackWait());
  Seconds(2.0f);
  EXPECT_EQ(events->attackStarts, 0);
  EXPECT_EQ(events->hits, 0);
}

TEST_F(EndlessAttack, ACatchDuringTheAttackSendsACancelAndNeverTheHit) {
  attack->OnTriggerEnter(*visitor);
  ASSERT_GT(FramesUntilAttack(3), 0);
  Seconds(0.1f);
  human->GetParts(HumanParts::body)->OnCatch();
  Frames(1);
  EXPECT_EQ(events->cancels, 1);
  Seconds(1.0f);
  EXPECT_EQ(events->hits, 0);
  EXPECT_EQ(events->cancels, 1);
}

TEST_F(EndlessAttack, NothingStepsInTheResultState) {
  attack->OnTriggerEnter(*visitor);
  ASSERT_GT(FramesUntilAttack(3), 0);
  GameDataManager::SetGameState(GameState::result);
  Seconds(1.0f);
  EXPECT_EQ(events->hits, 0) << "no attack timer runs";
}

// The shipped endless hub: the rig's own collider entering the attack volume starts the attack.
TEST_F(EndlessAttack, TheRigWalkingIntoTheShippedHubsAttackVolumeIsAttacked) {
  GameObject* o = world->Instantiate(*db->FindPrefab("EndlessEnemyHub"), {0, 0, 0}, Euler::ToQuat({0, 180, 0}));
  ASSERT_NE(o, nullptr);
  auto* hub = o->GetComponent<HumanHub>();
  hub->Initialize(1);
  ASSERT_NE(hub->GetActiveHuman(), nullptr);
  hub->GetActiveHuman()->gameObject().SetActive(true);  // in sight
  hub->GetActiveHuman()->Initialize();
  Frames(3);
  EXPECT_EQ(events->attackStarts, 1);
  Seconds(0.5f);
  EXPECT_EQ(events->hits, 1);
}

TEST_F(EndlessAttack, TheKillIsReportedOnce) {
  human->OnBreak();
  human->OnBreak();
  EXPECT_EQ(events->kills, 1);
}

}  // namespace
}  // namespace wf::test
