// A gunman with the real gun and bullet templates: the gun's rhythm, a caught gun, the bullet's
// homing, stalling and strikes, and what reaches the controller when a bullet meets the rig.
#include "EnemyTestSupport.h"

#include "enemies/EnemyGun.h"
#include "enemies/EnemyGunBurret.h"
#include "enemies/HumanActiveActionGunShot.h"
#include "enemies/HumanActiveActionHandler.h"
#include "platform/physics/Rigidbody.h"

namespace wf::test {
namespace {

// Runs a gunman or a single bullet in the enemy world and watches what the frames alone make of
// them. Gunman spawns a hub with a gun and starts its action, filling handler, action and gun,
// which are null until then. Bullet skips the gun and launches from a chosen place and velocity,
// so homing, stalling and contact start from known numbers. What reaches the controller is read
// from the inherited events probe.
class GunAndBullet : public EnemyWorld {
 protected:
  // A gunman at z = 6 facing the rig; its action starts at once.
  Human* Gunman(int shots) {
    Human* h = Spawn({0, 0, 6},
                     R"({"type": "HumanActiveActionHandler", "_humanHub": "", "_activeActionControllrer": ""},
                        {"type": "HumanActiveActionGunShot", "_activeActionAnimation": "HumanAim", "_enemyGun": "EnemyGun"})",
                     R"({"prefab": "EnemyGun", "name": "EnemyGun",
                         "overrides": {"": {"EnemyGun": {"_shotNum": )" +
                         std::to_string(shots) + "}}}}");
    if (!h) return nullptr;
    handler = hubObject->GetComponent<HumanActiveActionHandler>();
    action = hubObject->GetComponent<HumanActiveActionGunShot>();
    gun = action->GetGun();
    // No stage sends a start event here, so the action is started by hand, after Spawn has
    // initialised the hub.
    handler->ChangeState(EndlessBattleHumanState::ActiveAction);
    return h;
  }
  int Bullets() {
    std::vector<EnemyGunBurret*> all;
    world->FindComponents(all);
    return int(all.size());
  }
  EnemyGunBurret* Bullet(const glm::vec3& at, const glm::vec3& velocity, Transform* target) {
    GameObject* o = world->Instantiate(*db->FindPrefab("EnemyBullet"), &group->transform());
    auto* b = o->GetComponent<EnemyGunBurret>();
    b->Initialize();
    b->SetUp(at, velocity, &group->transform(), glm::quat(1, 0, 0, 0), 5, target, 0);
    return b;
  }
  HumanActiveActionHandler* handler = nullptr;
  HumanActiveActionGunShot* action = nullptr;
  EnemyGun* gun = nullptr;
};

TEST_F(GunAndBullet, TheGunmanHoldsItsGunInItsRightHand) {
  Human* h = Gunman(-1);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(gun->transform().parent(), &h->GetParts(HumanParts::handR)->transform());
  EXPECT_EQ(gun->GetBurretParent(), &group->transform()) << "bullets stay behind with the stage";
}

TEST_F(GunAndBullet, ThreeShotsSevenTenthsApartTheFirstAsSoonAsFiringStarts) {
  ASSERT_NE(Gunman(3), nullptr);
  std::vector<double> shots;
  int left = gun->ShotNum();
  const double start = world->time().time;
  // Four seconds, though three shots are done by about 2.1 s (0.7, 1.4, 2.1): the rest would
  // expose a fourth.
  for (int f = 0; f < 60 * 4; ++f) {
    Frames(1);
    if (gun->ShotNum() != left) {
      left = gun->ShotNum();
      shots.push_back(world->time().time - start);
    }
  }
  ASSERT_EQ(shots.size(), 3u);
  EXPECT_NEAR(shots[0], 0.7, 0.05) << "_shotDelay after the first aimed step";
  // Shots are noticed only at frame ends, so a gap can read up to a frame off; 1.5 frames is 0.025
  // s.
  for (size_t i = 1; i < shots.size(); ++i) EXPECT_NEAR(shots[i] - shots[i - 1], 0.7, 1.5 * FRAME);
  EXPECT_EQ(gun->ShotNum(), 0);
}

TEST_F(GunAndBullet, ACaughtGunStopsShootingAndStaggersItsOwner) {
  Human* h = Gunman(-1);
  ASSERT_NE(h, nullptr);
  Seconds(1.0f);
  // The catch must fall between the shots at about 0.7 s and 1.4 s, so exactly one bullet is out.
  ASSERT_EQ(Bullets(), 1);
  gun->OnCatch();
  EXPECT_FALSE(action->IsHaveGun());
  EXPECT_EQ(handler->State(), EndlessBattleHumanState::flinch);
  EXPECT_FALSE(gun->GetRigidbody()->isKinematic()) << "out of the hand";
  EXPECT_EQ(gun->GetRigidbody()->excludeLayers(), 0u);
  // Long enough for four more shots, at about 1.4, 2.1, 2.8 and 3.5 s, had the gun kept firing.
  Seconds(3.0f);
  EXPECT_EQ(handler->State(), EndlessBattleHumanState::ActiveAction) << "the action keeps stepping";
  EXPECT_EQ(Bullets(), 1) << "no shot after the catch";
}

TEST_F(GunAndBullet, ABulletWithinOneOfItsAimStopsSteering) {
  Transform* target = &world->CreateObject("target")->transform();
  target->SetPosition({0, 5, 10});
  EnemyGunBurret* b = Bullet({0, 5, 5}, {0, 0, 3}, target);
  float distance = 0;
  // From 5 away at 3 units/s the bullet comes within 1 after 4/3 s, about 80 frames, so 120 only
  // bounds the wait. One frame covers 0.05, which is the slack allowed below.
  for (int f = 0; f < 120 && b->IsHoming(); ++f) {
    Frames(1);
    distance = glm::distance(b->transform().position(), target->position());
  }
  ASSERT_FALSE(b->IsHoming());
  EXPECT_LT(distance, 1.0f + 3 * FRAME);
  const glm::vec3 v = b->GetRigidbody()->velocity();
  target->SetPosition({4, 5, 10});
  Frames(5);
  EXPECT_LT(glm::distance(b->GetRigidbody()->velocity(), v), 1e-3f) << "flies on straight";
}

TEST_F(GunAndBullet, ACaughtBulletKeepsAQuarterOfItsSpeedAndFalls) {
  EnemyGunBurret* b = Bullet({0, 5, 5}, {0, 0, 4}, nullptr);
  Frames(1);
  const float before = glm::length(b->GetRigidbody()->velocity());
  b->OnCatch();
  EXPECT_NEAR(glm::length(b->GetRigidbody()->velocity()), before / 4, 1e-3f);
  EXPECT_TRUE(b->IsStalled());
  EXPECT_TRUE(b->GetRigidbody()->useGravity());
}

TEST_F(GunAndBullet, AStalledBulletThrownAtKillStrengthKillsAnEnemy) {
  Human* h = Spawn({0, 0, 3});
  ASSERT_NE(h, nullptr);
  Frames(2);
  const glm::vec3 body = h->GetParts(HumanParts::body)->transform().position();
  EnemyGunBurret* b = Bullet(body + glm::vec3(-1.5f, 0.1f, 0), {0, 0, 0}, nullptr);
  // Stall comes first so that it cannot undo the gravity and velocity set after it; without
  // gravity the bullet flies level and covers the 1.5 units in 0.125 s.
  b->Stall(1);
  b->GetRigidbody()->SetUseGravity(false);
  b->GetRigidbody()->SetVelocity({12, 0, 0});  // above the kill strength of 8
  Seconds(0.5f);
  EXPECT_TRUE(h->IsDead());
}

TEST_F(GunAndBullet, ASlowStalledBulletDoesNotHurt) {
  Human* h = Spawn({0, 0, 3});
  ASSERT_NE(h, nullptr);
  Frames(2);
  const glm::vec3 body = h->GetParts(HumanParts::body)->transform().position();
  EnemyGunBurret* b = Bullet(body + glm::vec3(-1.0f, 0.1f, 0), {0, 0, 0}, nullptr);
  b->Stall(1);
  b->GetRigidbody()->SetUseGravity(false);
  b->GetRigidbody()->SetVelocity({4, 0, 0});
  // At 4 units/s, half the kill strength, 0.5 s covers 2 units, enough to reach the body 1 unit
  // away; survival is therefore not a miss.
  Seconds(0.5f);
  EXPECT_FALSE(h->IsDead());
}

TEST_F(GunAndBullet, ABulletMeetingTheRigIsAHitExceptInTheResultState) {
  for (GameState state : {GameState::main, GameState::result}) {
    GameDataManager::SetGameState(state);
    events->hits = 0;
    Transform* aim = player->GetBulletTargetTransform();
    // In the result state the bullet has no target and flies straight: 4 units at 4 units/s take 1
    // s of the 2 s allowed.
    Bullet(aim->position() + glm::vec3(0, 0, 4), {0, 0, -4}, state == GameState::main ? aim : nullptr);
    Seconds(2.0f);
    EXPECT_EQ(events->hits, state == GameState::main ? 1 : 0) << int(state);
  }
}

}  // namespace
}  // namespace wf::test
