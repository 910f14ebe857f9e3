// The damage rules of the throwable gimmicks: each one just below and at its threshold, the push
// it gives, walls ignored; the barrel's blast; glass that shatters without hurting; the needle
// that always hurts.
#include <gtest/gtest.h>

#include "bodies/ChildTrigger.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/ParticleEffect.h"
#include "stages/StageTestSupport.h"
#include "stages/gimmicks/BomBarret.h"
#include "stages/gimmicks/BreakableGlass.h"
#include "stages/gimmicks/Drone.h"
#include "stages/gimmicks/GimmickTestSupport.h"
#include "stages/gimmicks/IronBall.h"
#include "stages/gimmicks/Mace.h"
#include "stages/gimmicks/Needle.h"
#include "stages/gimmicks/scaffold.h"

namespace wf {
namespace {

// Each test builds gimmicks from prefab text, gives them a speed and hands a made-up contact
// straight to their collision or trigger handler, so the outcome does not hang on a physics step.
// Speeds are mostly written as fractions of the kill strength K(), which keeps the thresholds
// relative to the current setting. For catchable gimmicks the order matters: Initialize, then a
// velocity followed by Update so that it is sampled, then the contact. Death, breaking, velocity
// and layer are read back directly afterwards, and frames are run only where a timer, a movement
// or a first-frame setup is under test.
const char* const BARREL = R"({"name": "Barrel", "layer": "catchable", "components": [
    {"type": "Rigidbody", "useGravity": false}, {"type": "BoxCollider"},
    {"type": "BomBarret", "_triggerExplotion": "Blast", "_effectExplosion": "Fx"}],
  "children": [{"name": "Blast", "layer": "Ignore Raycast",
                "components": [{"type": "SphereCollider", "radius": 2, "isTrigger": true}, {"type": "ChildTrigger"}]},
               {"name": "Fx", "components": [{"type": "ParticleEffect"}]}]})";

// The two optional pieces are spliced in behind an existing member, so each must start with a
// comma: extra lands in the gimmick's own component and body in the Rigidbody. For example,
// passing , "isKinematic": true as body yields {"type": "Rigidbody", "useGravity": false,
// "isKinematic": true}.
std::string Catchable(const char* type, const char* extra = "", const char* body = "") {
  return std::string(
             R"({"name": "G", "layer": "catchable", "components": [{"type": "Rigidbody", "useGravity": false)") +
         body + R"(}, {"type": "BoxCollider"}, {"type": ")" + type + "\"" + extra + "}]}";
}

class ThrowableGimmicksTest : public test::GimmickWorld {
 protected:
  float K() const { return GameDataManager::GetKillShockStrength(); }
  // Gives a catchable gimmick its speed as sampled at the start of a frame.
  static void Moving(CatchableObj& g, const glm::vec3& v) {
    g.GetRigidbody()->SetVelocity(v);
    // Update has to follow SetVelocity, since it takes the sample that the collision rules work
    // from; in the other order the gimmick would be judged by its previous speed.
    g.Update();
  }
};

// Speed the gimmick comes in with, as a factor of the kill strength, and whether it hurts.
struct Hit {
  const char* type;
  float factor;
  bool hurts;
};

TEST_F(ThrowableGimmicksTest, EachGimmickHurtsFromItsThresholdOnAndGivesItsPush) {
  // Each pair brackets one threshold: the full kill strength for the iron ball, half of it for the
  // drone and the plank, and about 0.14 of it for the mace. The mace's upper row sits slightly
  // above 0.14, so equality is not pinned down for it.
  const Hit hits[] = {
      {"IronBall", 0.999f, false}, {"IronBall", 1.0f, true},  // the comparison includes equality
      {"Drone", 0.49f, false},     {"Drone", 0.5f, true},     //
      {"scaffold", 0.49f, false},  {"scaffold", 0.5f, true},  //
      {"Mace", 0.139f, false},     {"Mace", 0.1401f, true},   // while held in place (kinematic)
  };
  for (const Hit& h : hits) {
    SCOPED_TRACE(std::string(h.type) + " at " + std::to_string(h.factor));
    const bool mace = std::string(h.type) == "Mace";
    // Only the mace gets a kinematic body, because one that flies free does no damage at any speed
    // tried here and its upper row would fail.
    GameObject* obj = Build(Catchable(h.type, "", mace ? R"(, "isKinematic": true)" : ""));
    auto* g = obj->GetComponent<CatchableObj>();
    g->Initialize();
    // Enemies are not destroyed at the end of a pass, unlike the gimmick and the prop, so index
    // and position are both derived from _built to tell them apart.
    Enemy e = MakeEnemy(_built, 4.0f * _built);
    const glm::vec3 v(h.factor * K(), 0, 0);
    Moving(*g, v);
    FakeContact hit(e.parts[0]->gameObject(), {0, 1, 0});
    g->OnCollisionEnter(hit.collision);
    EXPECT_EQ(e.human->IsDead(), h.hurts);

    // The push, read on a loose prop (a dying enemy's ragdoll takes over its parts' motion).
    GameObject* propObj = Build(Catchable("IronBall"), glm::vec3(0, 0, 5.0f * _built));
    auto* prop = propObj->GetComponent<CatchableObj>();
    prop->Initialize();
    // The speed is set and sampled again so that the second contact starts from the same value,
    // whatever the first one did to the gimmick.
    Moving(*g, v);
    FakeContact struck(*propObj, {0, 1, 0});
    g->OnCollisionEnter(struck.collision);
    // The prop is itself an iron ball, and it breaks under the same condition that kills an enemy,
    // so one flag serves both checks.
    EXPECT_EQ(prop->IsBroken(), h.hurts);
    const glm::vec3 pushed = prop->GetRigidbody()->velocity();
    if (std::string(h.type) == "IronBall") {
      // Only a hit at the threshold pushes, 10 along the ball's path.
      EXPECT_NEAR(pushed.x, h.hurts ? 10.0f : 0.0f, 1e-3f);
    } else if (mace) {
      // The mace's push grows with its speed instead of being fixed: five times the incoming
      // velocity, so a mace at 2 would push at 10. Below the threshold it gives none.
      EXPECT_NEAR(pushed.x, h.hurts ? 5.0f * v.x : 0.0f, 1e-3f);
    } else {
      // Drones and planks push whatever they touch, hurt or not: capped to 10 once fast.
      EXPECT_NEAR(pushed.x, v.x >= 5 ? 10.0f : v.x, 1e-3f);
    }
    world->Destroy(propObj);
    world->Destroy(obj);
  }
}

TEST_F(ThrowableGimmicksTest, WallsAreIgnoredByEveryGimmick) {
  for (const char* type : {"IronBall", "Drone", "scaffold", "Mace", "BomBarret"}) {
    SCOPED_TRACE(type);
    const bool barrel = std::string(type) == "BomBarret";
    // The kinematic body is there for the mace, which would otherwise stay harmless for a reason
    // unrelated to walls.
    GameObject* obj = barrel ? Build(BARREL) : Build(Catchable(type, "", R"(, "isKinematic": true)"));
    auto* g = obj->GetComponent<CatchableObj>();
    g->Initialize();
    Enemy e = MakeEnemy(_built, 4.0f * _built);
    // Just the struck part changes layer while the rest of the enemy keeps its own, so the rule
    // has to look at the object in the contact.
    e.parts[0]->gameObject().SetLayer(Layers::NameToLayer("Wall"));
    // Ten times the kill strength is far beyond every threshold in use, which leaves the layer as
    // the only reason for nothing to happen.
    Moving(*g, glm::vec3(10 * K(), 0, 0));
    FakeContact hit(e.parts[0]->gameObject(), {0, 1, 0});
    g->OnCollisionEnter(hit.collision);
    EXPECT_FALSE(e.human->IsDead());
    EXPECT_FALSE(g->IsBroken());
    EXPECT_NEAR(glm::length(e.parts[0]->GetRigidbody()->velocity()), 0.0f, 1e-3f);
  }
}

TEST_F(ThrowableGimmicksTest, AMaceFlyingFreeDoesNotHurt) {
  GameObject* obj = Build(Catchable("Mace"));
  auto* mace = obj->GetComponent<Mace>();
  mace->Initialize();
  Enemy e = MakeEnemy(0, 3);
  // This is about seventy times what a held mace needs, so the free body alone must account for
  // the enemy surviving.
  Moving(*mace, glm::vec3(10 * K(), 0, 0));
  FakeContact hit(e.parts[0]->gameObject(), {0, 1, 0});
  mace->OnCollisionEnter(hit.collision);
  EXPECT_FALSE(e.human->IsDead());
}

TEST_F(ThrowableGimmicksTest, ABarrelGoesOffFromTwoSeventhsOfTheKillStrengthCountingTheOtherBody) {
  struct Case {
    float own, other;
    bool explodes;
  } cases[] = {{0.28f, 0.0f, false},
               {2.0f / 7.0f, 0.0f, true},
               {0.0f, 2.0f / 7.0f, true},
               {0.15f, 0.14f, true},
               {0.14f, 0.14f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.own) + " + " + std::to_string(c.other));
    GameObject* obj = Build(BARREL);
    auto* barrel = obj->GetComponent<BomBarret>();
    barrel->Initialize();
    Enemy e = MakeEnemy(_built, 4.0f * _built);
    // The factor 1.0001 lifts the exact 2/7 rows just over the limit so that float rounding cannot
    // drop them below it. The 0.28 rows become 0.280028 and still fall short.
    Moving(*barrel, glm::vec3(c.own * K() * 1.0001f, 0, 0));
    // The minus sign sends the part toward the barrel, making the meeting head-on so that the
    // speeds add up. Its own Update then samples this speed, as Moving does for the barrel.
    e.parts[0]->GetRigidbody()->SetVelocity({-c.other * K() * 1.0001f, 0, 0});
    e.parts[0]->Update();
    FakeContact hit(e.parts[0]->gameObject(), {0, 1, 0});
    barrel->OnCollisionEnter(hit.collision);
    EXPECT_EQ(barrel->IsBroken(), c.explodes);
    EXPECT_EQ(barrel->GimmickStateName(), c.explodes ? "exploded" : "armed");
    // The part it struck takes the damage too.
    EXPECT_EQ(e.human->IsDead(), c.explodes);
    world->Destroy(obj);
  }
}

TEST_F(ThrowableGimmicksTest, TheBlastThrowsEverythingInsideAwayBy10OnceAndTheBarrelHides) {
  GameObject* obj = Build(BARREL);
  auto* barrel = obj->GetComponent<BomBarret>();
  barrel->Initialize();
  GameObject* blast = &obj->transform().Find("Blast")->gameObject();
  EXPECT_FALSE(blast->activeSelf());  // off until it goes off
  int breaks = 0;
  barrel->AddOnBreakCallback(nullptr, [&] { ++breaks; });
  Enemy near = MakeEnemy(0, 1.0f);
  // The full kill strength is three and a half times the barrel's 2/7 threshold, so the first
  // contact is certain to set it off.
  Moving(*barrel, glm::vec3(K(), 0, 0));
  FakeContact hit(near.parts[0]->gameObject(), {0, 1, 0});
  barrel->OnCollisionEnter(hit.collision);
  barrel->OnCollisionEnter(hit.collision);  // already broken: no second explosion
  EXPECT_EQ(breaks, 1);
  EXPECT_TRUE(blast->activeSelf());
  EXPECT_EQ(obj->layer(), Layers::NameToLayer("Ignore Raycast"));

  // Whatever enters the blast volume: broken and thrown straight away from the barrel at 10.
  auto* trigger = blast->GetComponent<ChildTrigger>();
  Enemy other = MakeEnemy(1, 0.0f);
  HumanChild* head = other.parts[1];
  head->transform().SetPosition({0, 0, 2});
  // The trigger handler is called by hand, so the head is thrown because of this call and not
  // because a physics step found it inside the sphere.
  trigger->OnTriggerEnter(*head->GetComponent<Collider>());
  EXPECT_TRUE(head->IsBroken());
  EXPECT_NEAR(head->GetRigidbody()->velocity().z, 10.0f, 1e-3f);
  // With both the z component and the whole length equal to 10, nothing is left for x or y: the
  // throw has no sideways or upward share.
  EXPECT_NEAR(glm::length(head->GetRigidbody()->velocity()), 10.0f, 1e-3f);
  // A wall in the blast is left alone.
  GameObject* wall = WallObject();
  wall->AddComponent<BoxCollider>();
  auto* wallBody = wall->AddComponent<Rigidbody>();
  trigger->OnTriggerEnter(*wall->GetComponent<Collider>());
  EXPECT_NEAR(glm::length(wallBody->velocity()), 0.0f, 1e-6f);

  // 0.2 s later the barrel is switched off; its effect stays in the stage.
  Frames(14);
  EXPECT_FALSE(obj->activeSelf());
  EXPECT_TRUE(world->FindComponent<ParticleEffect>() != nullptr);
}

TEST_F(ThrowableGimmicksTest, StartOfStageInvincibilityKeepsBarrelsAndMacesQuiet) {
  GameObject* b = Build(BARREL);
  GameObject* m = Build(Catchable("Mace", "", R"(, "isKinematic": true)"));
  auto* barrel = b->GetComponent<BomBarret>();
  auto* mace = m->GetComponent<Mace>();
  barrel->Initialize();
  mace->Initialize();
  Enemy e = MakeEnemy(0, 3);
  // The reset comes after the setup and no frame runs before the contacts, so the invincible time
  // cannot run out in between. The assertion below guards the premise, as without that time both
  // gimmicks would act at this speed.
  GameDataManager::ResetGamePlayData();  // invincible for the first physics steps
  ASSERT_GT(GameDataManager::GetMutekiTime(), 0);
  Moving(*barrel, glm::vec3(K(), 0, 0));
  Moving(*mace, glm::vec3(K(), 0, 0));
  FakeContact hit(e.parts[0]->gameObject(), {0, 1, 0});
  barrel->OnCollisionEnter(hit.collision);
  mace->OnCollisionEnter(hit.collision);
  EXPECT_FALSE(barrel->IsBroken());
  EXPECT_FALSE(e.human->IsDead());
}

TEST_F(ThrowableGimmicksTest, ABarrelWithoutItsBlastVolumeLogsOnceAndNeverExplodes) {
  // Everything runs inside the capture so that a message is caught whether it comes from
  // Initialize, the contact or OnBreak. The text searched for contains the object's name, so
  // renaming Lone in the prefab means changing the search too.
  std::string log = test::CaptureLog([&] {
    GameObject* obj = Build(R"({"name": "Lone", "components": [{"type": "Rigidbody"}, {"type": "BoxCollider"},
                                {"type": "BomBarret"}]})");
    auto* barrel = obj->GetComponent<BomBarret>();
    barrel->Initialize();
    Enemy e = MakeEnemy(0, 3);
    Moving(*barrel, glm::vec3(10 * K(), 0, 0));
    FakeContact hit(e.parts[0]->gameObject(), {0, 1, 0});
    barrel->OnCollisionEnter(hit.collision);
    // A direct break is tried as well as a hard hit, because the missing volume must be tolerated
    // on both paths.
    barrel->OnBreak();
    EXPECT_FALSE(e.human->IsDead());
  });
  EXPECT_NE(log.find("BomBarret Lone: _triggerExplotion is missing"), std::string::npos) << log;
}

TEST_F(ThrowableGimmicksTest, DroneAndPlankKeepTheirFirstCatchConstraints) {
  GameObject* d = Build(Catchable("Drone", R"(, "_movePosX": 2, "_duration": 1)"));
  auto* drone = d->GetComponent<Drone>();
  drone->Initialize();
  // The hover needs a few frames to move the drone, otherwise the later check that it has stopped
  // would show nothing.
  Frames(3);
  EXPECT_GT(d->transform().position().x, 0.0f);  // hovering toward x = 2
  drone->OnCatch();
  EXPECT_EQ(drone->GetRigidbody()->constraints(), 56);
  drone->OnRelease();
  // Clearing the constraints makes a second write visible: if OnCatch set them again, the value
  // would return to 56 instead of staying 0.
  drone->GetRigidbody()->SetConstraints(0);
  drone->OnCatch();  // a second catch leaves them alone
  EXPECT_EQ(drone->GetRigidbody()->constraints(), 0);
  const float x = d->transform().position().x;
  // Leftover momentum is removed so that any further change in x could come only from the hover.
  drone->GetRigidbody()->SetVelocity(glm::vec3(0.0f));
  Frames(3);
  EXPECT_NEAR(d->transform().position().x, x, 1e-3f);  // no longer hovering
}

TEST_F(ThrowableGimmicksTest, APlankOnTheNotKillLayerNeitherHurtsNorPushes) {
  GameObject* obj = Build(Catchable("scaffold"));
  obj->SetLayer(Layers::NameToLayer("catchableNotKill"));
  auto* plank = obj->GetComponent<scaffold>();
  plank->Initialize();
  Enemy e = MakeEnemy(0, 3);
  // A plank on its usual layer would kill at half this speed and push at any speed, so the layer
  // explains both results.
  Moving(*plank, glm::vec3(K(), 0, 0));
  FakeContact hit(e.parts[0]->gameObject(), {0, 1, 0});
  plank->OnCollisionEnter(hit.collision);
  EXPECT_FALSE(e.human->IsDead());
  EXPECT_NEAR(glm::length(e.parts[0]->GetRigidbody()->velocity()), 0.0f, 1e-6f);
}

TEST_F(ThrowableGimmicksTest, TheNeedleAlwaysHurtsAndThrowsAtTenWithAKickUp) {
  struct Case {
    glm::vec3 needleVelocity;
    glm::vec3 push;
  } cases[] = {
      {{0, 0, 0}, {0, 3, 0}},      // a needle at rest only kicks up
      {{0.5f, 0, 0}, {10, 3, 0}},  // barely moving: still thrown at 10
      {{20, 0, 0}, {20, 3, 0}},    // fast: its own speed
  };
  for (const Case& c : cases) {
    GameObject* obj = Build(R"({"name": "N", "components": [{"type": "Rigidbody", "useGravity": false},
        {"type": "BoxCollider"}, {"type": "Needle", "_rigidbody": ""}]})");
    auto* needle = obj->GetComponent<Needle>();
    // No Initialize or Update is needed here, unlike for the catchable gimmicks: the needle works
    // from the body's current velocity.
    obj->GetComponent<Rigidbody>()->SetVelocity(c.needleVelocity);
    Enemy e = MakeEnemy(_built, 4.0f * _built);
    FakeContact hit(e.parts[0]->gameObject(), {0, 1, 0});
    needle->OnCollisionEnter(hit.collision);
    EXPECT_TRUE(e.human->IsDead());
    glm::vec3 v = e.parts[0]->GetRigidbody()->velocity();
    EXPECT_NEAR(glm::distance(v, c.push), 0.0f, 1e-3f) << v.x << " " << v.y << " " << v.z;
    EXPECT_EQ(e.parts[0]->GetRigidbody()->constraints(), 0);
    world->Destroy(obj);
  }
}

TEST_F(ThrowableGimmicksTest, GlassShattersOnAnyContactSendsTheShardsFlyingAndNeverHurts) {
  GameObject* obj = Build(R"({"name": "Glass", "components": [
      {"type": "BreakableGlass", "_preBreakGrass": "Pane", "_breakParts": "Shards"}],
    "children": [{"name": "Pane", "components": [{"type": "BoxCollider"}, {"type": "ChildTrigger"}]},
                 {"name": "Shards", "children": [
                   {"name": "A", "components": [{"type": "Rigidbody", "useGravity": false}, {"type": "BoxCollider"}]},
                   {"name": "B", "components": [{"type": "Rigidbody", "useGravity": false}, {"type": "BoxCollider"}]},
                   {"name": "C", "components": [{"type": "Rigidbody", "useGravity": false}, {"type": "BoxCollider"}]}]}]})");
  Frames(1);  // no initialiser: it sets itself up before its first frame
  auto* glass = obj->GetComponent<BreakableGlass>();
  ASSERT_EQ(glass->Shards().size(), 3u);
  GameObject* pane = &obj->transform().Find("Pane")->gameObject();
  GameObject* shards = &obj->transform().Find("Shards")->gameObject();
  EXPECT_TRUE(pane->activeSelf());
  EXPECT_FALSE(shards->activeSelf());

  Enemy e = MakeEnemy(0, 3);
  FakeContact hit(e.parts[0]->gameObject(), {0, 1, 0});
  hit.collision.relativeVelocity = {0, 0, 8};
  // The contact goes to the pane's ChildTrigger because the collider sits on that child; the glass
  // component on the parent learns of it from there.
  pane->GetComponent<ChildTrigger>()->OnCollisionEnter(hit.collision);
  EXPECT_TRUE(glass->IsBroken());
  EXPECT_FALSE(pane->activeSelf());
  EXPECT_TRUE(shards->activeSelf());
  EXPECT_FALSE(e.human->IsDead());
  // Each shard adds one more unit of scatter to the impact's velocity.
  for (size_t i = 0; i < glass->Shards().size(); ++i) {
    glm::vec3 v = glass->Shards()[i]->velocity();
    // The allowed distance from the impact velocity grows by 1 with each shard: 1 for the first, 3
    // for the third. Even the third therefore keeps a speed of at least 5 out of 8, up to
    // rounding.
    EXPECT_LE(glm::distance(v, glm::vec3(0, 0, 8)), float(i + 1) + 1e-3f) << i;
    EXPECT_GT(glm::length(v), 0.0f);
  }
}

}  // namespace
}  // namespace wf
