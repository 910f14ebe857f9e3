// Shipped gimmick stages cleared by their gimmicks alone, with only gimmicks allowed to kill:
// barrels raining from a chute, enemies dropped into lava, a barrel thrown among enemies; the
// crank floor's rider standing on its deck all the way round.
#include <gtest/gtest.h>

#include <algorithm>

#include "bodies/Human.h"
#include "bodies/HumanHub.h"
#include "foundation/GameDataManager.h"
#include "platform/physics/LayerTable.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Assets.h"
#include "platform/scene/World.h"
#include "platform/store/SettingsStore.h"
#include "platform/tween/TweenScheduler.h"
#include "stages/GameStage.h"
#include "stages/gimmicks/BomBarret.h"
#include "stages/gimmicks/Crab.h"
#include "stages/gimmicks/GimmickMagma.h"
#include "stages/gimmicks/RepeatableMove.h"
#include "support/GameScene.h"

namespace wf {
namespace {

class ShippedGimmickStagesTest : public test::ShippedAssetsSuite {
 protected:
  void SetUp() override {
    test::BeginStore(store);
    store.SetInt("Gimmick_Kill", 1);
    world.AddSystem<TweenScheduler>();
    world.AddSystem<PhysicsWorld>();
  }
  void TearDown() override {
    world.Clear();
    test::EndStore();
  }
  GameStage* Load(const char* name, bool gimmickKill = true) {
    auto prefab = db->FindPrefab(name);
    EXPECT_TRUE(prefab) << name;
    if (!prefab) return nullptr;
    GameObject* root = world.Instantiate(*prefab);
    auto* stage = root->GetComponent<GameStage>();
    stage->SetOnClearCallBack([this] { ++clears; });
    GameDataManager::SetStage(stage);
    stage->Initialize();
    EXPECT_EQ(GameDataManager::IsGimmickKill(), gimmickKill);
    return stage;
  }
  void Seconds(float s) {
    for (int i = 0; i < static_cast<int>(s * 60); ++i) world.Frame(1 / 60.f);
  }
  template <class T>
  std::vector<T*> All() {
    std::vector<T*> out;
    world.FindComponents(out, true);  // exploded barrels are switched off
    return out;
  }

  SettingsStore store{""};
  World world{db};
  int clears = 0;
};

TEST_F(ShippedGimmickStagesTest, BarrelsFromTheChuteClearTheStageOnTheirOwn) {
  GameStage* stage = Load("Stage_G12");
  ASSERT_TRUE(stage);
  Seconds(2.5f);
  EXPECT_EQ(stage->GetHumanNum(), 2);  // the first barrel is still in the chute
  Seconds(3.0f);
  EXPECT_EQ(clears, 1);
  ASSERT_FALSE(All<BomBarret>().empty());
  EXPECT_TRUE(All<BomBarret>()[0]->IsBroken());
}

// Whichever enemy variant the flags pick (they differ in size), the needles stage's enemies stand
// clear of the pads: left alone, nobody dies and the stage is not cleared for the player.
TEST_F(ShippedGimmickStagesTest, LeftAloneTheNeedlesKillNobodyWhicheverEnemyVariantStands) {
  for (test::EnemyVariantFlags f : test::ENEMY_VARIANTS) {
    SCOPED_TRACE(testing::Message() << "flags " << f.bananaMan << f.background << f.character);
    test::SetEnemyVariant(store, f);
    GameStage* stage = Load("Stage_G04");
    ASSERT_TRUE(stage);
    Seconds(3.0f);
    EXPECT_EQ(stage->GetHumanNum(), 2);
    EXPECT_EQ(clears, 0);
    world.Clear();
  }
}

TEST_F(ShippedGimmickStagesTest, EnemiesDroppedIntoTheLavaDieThereOnce) {
  GameStage* stage = Load("Stage_G10");
  ASSERT_TRUE(stage);
  Seconds(1);
  while (stage->GetHumanNum() > 0 && clears == 0) {
    Human* h = stage->GetHuman(0);
    h->OnCatch();
    h->OnRelease();
    std::vector<Rigidbody*> bodies;
    h->gameObject().GetComponentsInChildren(bodies);
    // Off its island, sideways toward the middle, and down into the lava.
    const float toMiddle = h->transform().position().x > 0 ? -4.0f : 4.0f;
    for (int f = 0; f < 90 && stage->GetHuman(0) == h; ++f) {
      for (Rigidbody* b : bodies) b->SetVelocity({toMiddle, f < 15 ? 3.0f : -3.0f, 0});
      world.Frame(1 / 60.f);
    }
    ASSERT_NE(stage->GetHuman(0), h) << "an enemy dropped into the lava lived";
  }
  Seconds(0.1f);
  EXPECT_EQ(clears, 1);
  auto lava = All<GimmickMagma>();
  ASSERT_EQ(lava.size(), 1u);
  EXPECT_EQ(lava[0]->ShowSmokeNum(), 2);
}

TEST_F(ShippedGimmickStagesTest, ABarrelThrownAtAnEnemyGoesOffAndKillsThoseNearIt) {
  GameStage* stage = Load("Stage_G01");
  ASSERT_TRUE(stage);
  Seconds(1);
  auto barrels = All<BomBarret>();
  ASSERT_EQ(barrels.size(), 2u);
  BomBarret* barrel = barrels[0];
  Human* target = nullptr;  // the enemy nearest the barrel
  for (int i = 0; i < stage->GetHumanNum(); ++i) {
    Human* h = stage->GetHuman(i);
    if (!target || glm::distance(h->transform().position(), barrel->transform().position()) <
                       glm::distance(target->transform().position(), barrel->transform().position()))
      target = h;
  }
  glm::vec3 to = target->transform().position() + glm::vec3(0, 1, 0) - barrel->transform().position();
  for (int f = 0; f < 60 && !barrel->IsBroken(); ++f) {
    barrel->GetRigidbody()->SetVelocity(8.0f * glm::normalize(to));
    world.Frame(1 / 60.f);
  }
  EXPECT_TRUE(barrel->IsBroken());
  Seconds(0.5f);
  EXPECT_TRUE(target->IsDead());
  EXPECT_FALSE(barrel->gameObject().activeSelf());
  EXPECT_LT(stage->GetHumanNum(), 3);
}

// The stage starts at some phase of the physics clock, as it does in the game (loaded while the
// world runs): the first frames of the rider must find the deck under it whatever that phase.
class CrankRiderTest : public ShippedGimmickStagesTest, public ::testing::WithParamInterface<int> {};

// The rider stands on the deck (animated, not a falling ragdoll) for more than a whole turn of
// the roller, then the web's catch hands it back to its hub and the floor goes on without it.
TEST_P(CrankRiderTest, TheCrankFloorCarriesItsRiderStandingAllTheWayRoundUntilCaught) {
  for (int f = 0; f < GetParam(); ++f) world.Frame(1 / 60.f);
  GameStage* stage = Load("Stage_G15", false);
  ASSERT_TRUE(stage);
  auto cranks = All<RepeatableMove>();
  ASSERT_EQ(cranks.size(), 1u);
  RepeatableMove* crank = cranks[0];
  Transform* floor = crank->GimmickTransform();
  Seconds(0.1f);
  Human* rider = crank->Rider();
  ASSERT_TRUE(rider);
  EXPECT_EQ(rider, stage->GetHuman(0));
  float minX = 1e9f, maxX = -1e9f;
  for (int f = 0; f < 6 * 60; ++f) {
    world.Frame(1 / 60.f);
    ASSERT_EQ(rider->transform().parent(), floor) << "frame " << f;
    ASSERT_TRUE(rider->IsEnableAnimation()) << "the rider fell at frame " << f;
    ASSERT_FALSE(rider->IsDead()) << "frame " << f;
    ASSERT_LT(glm::distance(rider->transform().position(), floor->TransformPoint({0, 0.1f, -1})), 0.05f)
        << "frame " << f;
    minX = std::min(minX, rider->transform().position().x);
    maxX = std::max(maxX, rider->transform().position().x);
  }
  EXPECT_GT(maxX - minX, 2.0f);  // carried from one side of the turn to the other

  rider->OnCatch();
  EXPECT_EQ(rider->transform().parent(), stage->transform().Find("Crank0/Rider"));
  const glm::vec3 left = rider->transform().position();
  const glm::vec3 floorAt = floor->position();
  Seconds(1);
  EXPECT_GT(glm::distance(floor->position(), floorAt), 0.5f);
  EXPECT_LT(glm::distance(rider->transform().position(), left), 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(FramesBeforeTheStage, CrankRiderTest, ::testing::Values(0, 1, 2, 3));

// The crab's enemies come from the shipped enemy templates through their hub.
TEST_F(ShippedGimmickStagesTest, ACrabWhoseListedEnemyDiesAttacksAndItsClawsComeOutHalfASecondLater) {
  std::vector<std::string> errors;
  auto prefab = db->AddPrefabFromText("CrabWatch", R"({"name": "CrabWatch", "children": [
      {"name": "Hub", "components": [{"type": "HumanHub", "_ListHuman": ["Human"], "_animeController": "HumanIdle"}]},
      {"name": "Crab", "components": [{"type": "Crab", "_attackRect": "Crab/Claws", "_listHuman": ["Hub"]}],
       "children": [{"name": "Claws"}]}]})",
                                      errors);
  for (auto& e : errors) ADD_FAILURE() << e;
  ASSERT_TRUE(prefab);
  GameObject* root = world.Instantiate(*prefab);
  auto* hub = root->transform().Find("Hub")->GetComponent<HumanHub>();
  auto* crab = root->transform().Find("Crab")->GetComponent<Crab>();
  GameObject& claws = root->transform().Find("Crab/Claws")->gameObject();
  hub->Initialize(0);  // as the stage does: the crab hears of the hub's enemy here
  Human* enemy = hub->GetActiveHuman();
  ASSERT_TRUE(enemy);
  enemy->Initialize();
  Seconds(0.5f);
  EXPECT_FALSE(crab->IsAttack());
  EXPECT_FALSE(claws.activeSelf());
  enemy->OnBreak();
  EXPECT_TRUE(crab->IsAttack());
  Seconds(0.45f);
  EXPECT_FALSE(claws.activeSelf());
  Seconds(0.1f);
  EXPECT_TRUE(claws.activeSelf());
}

}  // namespace
}  // namespace wf
