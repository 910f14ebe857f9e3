// HumanChild impact rules: what a contact does to the part's enemy, by what it touched and how
// fast, with the stage-start invincibility, gimmick-kill stages and the fast-swipe window.
#include <gtest/gtest.h>

#include "BodiesTestSupport.h"

namespace wf {
namespace {

// Checks whether a contact kills by preparing speeds and flags on enemies from MakeEnemy and then
// handing a FakeContact to the part's collision methods. The impact rules run as one parameterised
// test: each ImpactCase row picks the touched object through this enum, and its speeds, swipe
// windows and stage flags are applied before the contact. The tests after it cover state left by
// earlier frames or calls, such as falling and resting contacts. Velocity is set before Update,
// and Update runs before the contact, because the impact is judged on the speed from before it.
enum class Other { Static, OtherEnemyPart, SameEnemyPart, Prop };

// One row of the rule table. With a threshold of 10, "prop adds its speed" gives 0.95 * 5 + 5.3 =
// 10.05 and kills, while "default below the threshold" gives 0.95 * 9 = 8.55 and does not.
struct ImpactCase {
  const char* name;
  Other other;
  const char* otherLayer;
  float selfSpeed;   // this part's speed before the contact
  float otherSpeed;  // the other catchable's speed before the contact
  bool floorDead;
  bool enemyFastSwiped;
  bool otherFastSwiped;
  // The test looks only at whether this is above zero, and then calls ResetGamePlayData; the
  // number itself is not passed on.
  int mutekiFrames;  // shared start-of-stage invincibility
  bool gimmickKill;
  bool expectDead;
  // A body-to-body hit counts for both sides, so at 8.75 both enemies must die even though only
  // one part receives the contact.
  bool expectOtherDead;
};

// Kill strength 10, toughness 1: threshold 10; body-to-body 8.75. Impact = 0.95 self + other.
const ImpactCase CASES[] = {
    {"wall never hurts", Other::Static, "Wall", 100, 0, true, false, false, 0, false, false, false},
    {"NotKillFloor never hurts", Other::Static, "NotKillFloor", 100, 0, true, false, false, 0, false, false,
     false},
    {"ThroughWall never hurts", Other::Static, "ThroughWall", 100, 0, true, false, false, 0, false, false, false},
    {"catchableNotKill never hurts", Other::Prop, "catchableNotKill", 100, 0, true, false, false, 0, false, false,
     false},
    {"floor while not floor-dead", Other::Static, "Floor", 100, 0, false, false, false, 0, false, false, false},
    {"floor while floor-dead", Other::Static, "Floor", 100, 0, true, false, false, 0, false, true, false},
    {"default at the threshold", Other::Static, "Default", 10.0f / 0.95f + 0.01f, 0, true, false, false, 0, false,
     true, false},
    {"default below the threshold", Other::Static, "Default", 9.0f, 0, true, false, false, 0, false, false, false},
    {"same enemy never counts", Other::SameEnemyPart, "Default", 100, 100, true, false, false, 0, false, false,
     false},
    {"body to body at 0.875", Other::OtherEnemyPart, "Human2", 0, 8.75f, true, false, false, 0, false, true, true},
    {"body to body at 0.8", Other::OtherEnemyPart, "Human2", 0, 8.0f, true, false, false, 0, false, false, false},
    {"prop adds its speed", Other::Prop, "catchable", 5, 5.3f, true, false, false, 0, false, true, false},
    {"fast swipe into a static body", Other::Static, "Default", 0, 0, true, true, false, 0, false, true, false},
    {"fast swipe still obeys the wall", Other::Static, "Wall", 0, 0, true, true, false, 0, false, false, false},
    {"enemy's window does not count against a catchable", Other::Prop, "catchable", 0, 0, true, true, false, 0,
     false, false, false},
    {"the other catchable's own window counts", Other::Prop, "catchable", 0, 0, true, false, true, 0, false, true,
     false},
    {"stage-start invincibility", Other::Static, "Default", 100, 0, true, false, false, 10, false, false, false},
    {"gimmick-kill stage", Other::Static, "Default", 100, 0, true, false, false, 0, true, false, false},
};

class HumanChildImpact : public test::BodiesWorld, public ::testing::WithParamInterface<ImpactCase> {
 protected:
  void TestBody() override {}
};

// Adds nothing to CatchableObj, so the Prop rows meet a catchable that belongs to no enemy.
class PlainProp : public CatchableObj {};

TEST_P(HumanChildImpact, Rule) {
  const ImpactCase& c = GetParam();
  GameDataManager::SetKillShockStrength(10);
  Enemy e = MakeEnemy(0, 0);
  Enemy other = MakeEnemy(1, 5);
  HumanChild* part = e.parts[1];
  e.human->SetIsFloorDead(c.floorDead);

  GameObject* otherObj = nullptr;
  CatchableObj* otherCatchable = nullptr;
  switch (c.other) {
    case Other::Static:
      otherObj = world->CreateObject("static");
      break;
    case Other::OtherEnemyPart:
      otherCatchable = other.parts[0];
      otherObj = &otherCatchable->gameObject();
      break;
    case Other::SameEnemyPart:
      otherCatchable = e.parts[0];
      otherObj = &otherCatchable->gameObject();
      break;
    case Other::Prop: {
      otherObj = world->CreateObject("prop");
      otherObj->AddComponent<BoxCollider>();
      otherObj->AddComponent<Rigidbody>()->SetUseGravity(false);
      otherCatchable = otherObj->AddComponent<PlainProp>();
      otherCatchable->Initialize();
      break;
    }
  }
  otherObj->SetLayer(Layers::NameToLayer(c.otherLayer));

  part->GetRigidbody()->SetVelocity({0, 0, c.selfSpeed});
  part->Update();
  if (otherCatchable) {
    // This runs along x while the part moves along z, so the prop row also shows that speeds add
    // as plain lengths: 4.75 + 5.3 passes 10, whereas the vector length would be only about 7.1.
    otherCatchable->GetRigidbody()->SetVelocity({c.otherSpeed, 0, 0});
    otherCatchable->Update();
    if (c.otherFastSwiped) otherCatchable->FastSwipe();
  }
  if (c.enemyFastSwiped) e.human->FastSwipe();
  if (c.mutekiFrames > 0) GameDataManager::ResetGamePlayData();  // the stage-start invincibility
  GameDataManager::SetGimmickKill(c.gimmickKill);

  FakeContact contact(*otherObj, {0.5f, 1.5f, 0});
  part->OnCollisionEnter(contact.collision);
  EXPECT_EQ(e.human->IsDead(), c.expectDead) << c.name;
  EXPECT_EQ(other.human->IsDead(), c.expectOtherDead) << c.name;
  if (c.expectDead) {
    // The enemy must remember the contact point given to FakeContact above.
    EXPECT_EQ(e.human->GetImpactPos(), glm::vec3(0.5f, 1.5f, 0)) << c.name;
  }
}

INSTANTIATE_TEST_SUITE_P(Contacts, HumanChildImpact, ::testing::ValuesIn(CASES),
                         [](const ::testing::TestParamInfo<ImpactCase>& info) {
                           // GoogleTest accepts only letters, digits and underscores in parameter
                           // names, so "body to body at 0.8" becomes body_to_body_at_0_8. Row
                           // names must still differ after this replacement.
                           std::string n = info.param.name;
                           for (char& ch : n)
                             if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return n;
                         });

class HumanChildTest : public test::BodiesWorld {};

TEST_F(HumanChildTest, FallingReducesTheThresholdThroughToughness) {
  GameDataManager::SetKillShockStrength(10);
  Enemy e = MakeEnemy(0, 0);
  Frames(1);
  for (int i = 0; i < 4; ++i) world->Frame(0.25f);  // a second in the air: toughness 0.7, threshold 7
  GameObject* ground = world->CreateObject("ground");
  HumanChild* part = e.parts[1];
  // The impact is 0.95 * 7.5 = 7.125, which passes the reduced threshold of 7 but would not pass
  // the full 10. The speed is set after the frames so that the simulated fall cannot change it.
  part->GetRigidbody()->SetVelocity({0, -7.5f, 0});
  part->Update();
  FakeContact contact(*ground, {0, 0, 0});
  part->OnCollisionEnter(contact.collision);
  EXPECT_TRUE(e.human->IsDead());
}

TEST_F(HumanChildTest, RestingContactsAreIgnoredUntilTheyLapse) {
  GameDataManager::SetKillShockStrength(10);
  Enemy e = MakeEnemy(0, 0);
  GameObject* crate = world->CreateObject("crate");
  HumanChild* part = e.parts[1];
  FakeContact contact(*crate, {0, 0, 0});
  // Marks the crate as resting against the enemy. No frame runs before the hit below, so the mark
  // is still fresh and an impact of 0.95 * 50 = 47.5 is ignored.
  part->OnCollisionStay(contact.collision);
  part->GetRigidbody()->SetVelocity({0, 0, 50});
  part->Update();
  part->OnCollisionEnter(contact.collision);
  EXPECT_FALSE(e.human->IsDead());
}

TEST_F(HumanChildTest, PartsReturnToTheirEnemysLayerWhileAlive) {
  Enemy e = MakeEnemy(2, 0);
  e.parts[1]->gameObject().SetLayer(0);
  Frames(1);
  // The layer is 20 plus the index given to MakeEnemy, here 2, and the part takes it back within a
  // single frame.
  EXPECT_EQ(e.parts[1]->gameObject().layer(), 22);
}

TEST_F(HumanChildTest, AlternateIsTheEnemysShieldElseThePartItself) {
  Enemy e = MakeEnemy(0, 0);
  // This enemy carries no shield, so a catch stays with the part that was touched.
  EXPECT_EQ(e.parts[1]->GetAlternate(), e.parts[1]);
}

}  // namespace
}  // namespace wf
