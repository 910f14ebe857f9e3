// The human template in a physics world: it loads cleanly, stands in its idle pose, collapses
// into a ragdoll that comes to rest within about two seconds after a fall with every part still
// at its joint, and hangs from one held part.
#include <gtest/gtest.h>

#include <algorithm>

#include "BodiesTestSupport.h"
#include "platform/anim/Animator.h"
#include "platform/physics/SpringJoint.h"
#include "platform/scene/Assets.h"

namespace wf {
namespace {

// Puts human prefabs into a live physics world and judges them by positions, speeds and joint gaps
// instead of exact paths. SetUp loads the assets, builds the world with its physics and tween
// systems and lays a floor for the bodies to land on. Spawn then creates a human and records in
// bind where its parts sit relative to their parents; WorstJointGap measures later frames against
// that record. Spawn must therefore come first, and the gap covers just the human spawned last.
class RagdollScenario : public test::BodiesWorld {
 protected:
  void SetUp() override {
    BodiesWorld::SetUp();
    db = std::make_unique<AssetDatabase>(WEBFLING_SOURCE_ASSETS);
    // Only messages that contain Human or Shield are kept, so a load error in an unrelated asset
    // does not fail these tests. The match is on a substring, which takes in the HumanVariant
    // templates too.
    for (auto& e : db->LoadAll())
      if (e.find("Human") != std::string::npos || e.find("Shield") != std::string::npos) ownErrors.push_back(e);
    world = std::make_unique<World>(db.get());
    world->AddSystem<PhysicsWorld>(Layers::Table());
    tweens = &world->AddSystem<TweenScheduler>();
    GameObject* floor = world->CreateObject("floor");
    floor->SetLayer(Layers::NameToLayer("Floor"));
    // A box 1 high centred at y -0.5 has its top at y 0, so a part's y in the tests reads directly
    // as its height above the floor.
    floor->transform().SetPosition({0, -0.5f, 0});
    floor->AddComponent<BoxCollider>()->SetSize({40, 1, 40});
  }
  // Gives null when the prefab is unknown, cannot be instantiated or has no Human on its root, so
  // callers assert on the result before using it. The quaternion is w first: no rotation.
  Human* Spawn(const std::string& name, const glm::vec3& at) {
    auto prefab = db->FindPrefab(name);
    if (!prefab) return nullptr;
    GameObject* o = world->Instantiate(*prefab, at, glm::quat(1, 0, 0, 0));
    Human* h = o ? o->GetComponent<Human>() : nullptr;
    if (!h) return nullptr;
    h->Initialize();
    // A test may spawn several humans in turn. Without the clear, WorstJointGap would go on
    // reading parts of one already destroyed. The offsets are taken here, before Spawn's caller
    // steps a frame, so physics has not yet moved the parts.
    bind.clear();
    for (HumanChild* p : Parts(*h)) bind.push_back({p, p->transform().localPosition()});
    return h;
  }
  std::vector<HumanChild*> Parts(Human& h) {
    std::vector<HumanChild*> parts;
    h.gameObject().GetComponentsInChildren(parts);
    return parts;
  }
  // The largest distance between a part's joint point and where its parent part holds it.
  // How far a part's joint point (its origin) has drifted from where its parent holds it.
  float WorstJointGap() {
    float worst = 0;
    for (auto& [part, local] : bind) {
      Transform* parent = part->transform().parent();
      // A part with no HumanChild directly above it has no parent part to drift from, so it does
      // not count towards the gap.
      if (!parent || !parent->gameObject().GetComponent<HumanChild>()) continue;
      // TransformPoint applies the parent's current pose, so a part that moves rigidly with its
      // parent scores 0 however far the body has turned. With an upright, unscaled parent at (0,
      // 1, 0) and a recorded offset of (0, 0.3, 0), a part found at (0, 1.4, 0) has a gap of 0.1.
      worst = std::max(worst, glm::length(part->transform().position() - parent->TransformPoint(local)));
    }
    return worst;
  }
  // Looks at linear velocity alone; a part spinning on the spot adds nothing. One moving part is
  // enough to raise the result, so a low value means the entire body has settled.
  float FastestPart(Human& h) {
    float fastest = 0;
    for (HumanChild* p : Parts(h)) fastest = std::max(fastest, glm::length(p->GetRigidbody()->velocity()));
    return fastest;
  }
  std::unique_ptr<AssetDatabase> db;
  std::vector<std::string> ownErrors;
  std::vector<std::pair<HumanChild*, glm::vec3>> bind;
};

TEST_F(RagdollScenario, TemplatesLoadWithoutErrors) {
  // SetUp only collects the load errors. They are reported here as non-fatal failures, so one run
  // lists them all.
  for (auto& e : ownErrors) ADD_FAILURE() << e;
  for (const char* name : {"Human", "HumanVariant1", "HumanVariant2", "HumanVariant3", "HumanVariant4", "Shield"})
    EXPECT_NE(db->FindPrefab(name), nullptr) << name;
  for (const char* name : {"HumanIdle", "HumanWalk", "HumanAttack", "HumanFlinch", "HumanGuard"})
    EXPECT_NE(db->Find<AnimatorController>(name), nullptr) << name;
}

TEST_F(RagdollScenario, OnePartPerCategory) {
  Human* h = Spawn("Human", {0, 0, 0});
  ASSERT_NE(h, nullptr);
  Frames(1);
  for (HumanParts type :
       {HumanParts::head, HumanParts::handL, HumanParts::handR, HumanParts::footL, HumanParts::footR,
        HumanParts::body, HumanParts::waist, HumanParts::forearmL, HumanParts::forearmR})
    EXPECT_NE(h->GetParts(type), nullptr) << int(type);
  EXPECT_NE(h->GetGhost(), nullptr);
}

TEST_F(RagdollScenario, StandsInItsIdlePoseUntilStruck) {
  Human* h = Spawn("Human", {0, 0, 0});
  ASSERT_NE(h, nullptr);
  // Two seconds at 60 frames a second, long enough for a body that cannot hold its pose to sag.
  Frames(120);
  HumanChild* waist = h->GetParts(HumanParts::waist);
  HumanChild* head = h->GetParts(HumanParts::head);
  EXPECT_TRUE(h->IsEnableAnimation());
  EXPECT_NEAR(waist->transform().position().y, 0.95f, 0.1f);
  EXPECT_GT(head->transform().position().y, 1.5f) << "upright";
  EXPECT_TRUE(waist->GetRigidbody()->isKinematic()) << "the animator drives the parts";
  // One point of damage is enough to kill. The three checks that follow run before another frame,
  // so the switch from animated to dynamic parts has to happen inside this call.
  h->OnDamage(1);
  EXPECT_TRUE(h->IsDead());
  EXPECT_FALSE(h->IsEnableAnimation());
  EXPECT_FALSE(waist->GetRigidbody()->isKinematic());
  Frames(150);
  EXPECT_LT(head->transform().position().y, 0.6f) << "collapsed";
}

TEST_F(RagdollScenario, FallsTumblesAndLiesStillWithinTwoSeconds) {
  for (const char* name : {"Human", "HumanVariant2", "HumanVariant3"}) {
    Human* h = Spawn(name, {0, 2.5f, 0});
    ASSERT_NE(h, nullptr) << name;
    Frames(1);
    // The animation has to go off before the velocities are set: while it runs the parts are
    // kinematic, and the physics would not carry the push on.
    h->DesableAnimation();
    HumanChild* waist = h->GetParts(HumanParts::waist);
    // Only the waist is pushed and spun. The other parts have to be dragged along through their
    // joints, which is what puts the joints under load.
    waist->GetRigidbody()->SetVelocity({2.0f, 0, 1.0f});
    waist->GetRigidbody()->SetAngularVelocity({0, 0, 3.0f});
    float worstGap = 0;
    int landedAt = -1;
    for (int f = 0; f < 60 * 5; ++f) {
      world->Frame(test::FRAME);
      worstGap = std::max(worstGap, WorstJointGap());
      // Landing is the first frame with the waist below 0.5, and it is recorded once. Landing at
      // frame 40, for example, puts the speed check at frame 160. A body that never lands keeps -1
      // and fails the check after the loop.
      if (landedAt < 0 && waist->transform().position().y < 0.5f) landedAt = f;
      if (landedAt >= 0 && f == landedAt + 120) {
        EXPECT_LT(FastestPart(*h), 0.25f) << name << ": still moving two seconds after landing";
      }
    }
    EXPECT_GE(landedAt, 0) << name;
    // The limit tightens with time: below 0.25 two seconds after landing, below 0.05 at the end of
    // the five seconds.
    EXPECT_LT(FastestPart(*h), 0.05f) << name;
    EXPECT_LT(worstGap, 0.15f) << name << ": a part left its joint";
    for (HumanChild* p : Parts(*h)) {
      EXPECT_GT(p->transform().position().y, -0.1f)
          << name << " " << p->gameObject().name() << " sank into the floor";
      // The allowed reach grows with the human's own scale, so a larger variant is held to the
      // same proportions as a smaller one.
      EXPECT_LT(glm::length(p->transform().position() - waist->transform().position()),
                1.3f * h->transform().localScale().y)
          << name << " " << p->gameObject().name();
    }
    // The next variant spawns at the same place, so this one has to be gone first. Destruction
    // takes effect at the end of a frame, hence the extra step.
    world->Destroy(&h->gameObject());
    Frames(1);
  }
}

TEST_F(RagdollScenario, HeadTurnsTowardTheHeldBodyWithinItsLimits) {
  Human* h = Spawn("Human", {0, 0, 0});
  ASSERT_NE(h, nullptr);
  GameObject* target = world->CreateObject("held");
  target->transform().SetPosition({5, 1.6f, 0});  // straight to the enemy's right
  GameDataManager::SetLookAtTransform(&target->transform());
  // The head follows the target only while something is caught, so setting the transform alone
  // would not turn it.
  GameDataManager::SetIsCatchSomething(true);
  Frames(60);
  Transform& head = h->GetParts(HumanParts::head)->transform();
  Transform& neck = *head.parent();
  // Yaw relative to the parent, folded from 0..360 into -180..180. A reading of 350 becomes -10,
  // which lets the checks around 0 accept a small turn to either side.
  auto yawOf = [](Transform& t) {
    glm::vec3 e = Euler::FromQuat(glm::inverse(t.parent()->rotation()) * t.rotation());
    return e.y > 180 ? e.y - 360 : e.y;
  };
  // The neck is the head's parent, so the two relative yaws add up to the whole turn: 65 from the
  // neck leaves about 25 for the head to reach 90.
  auto yaw = [&] { return yawOf(head) + yawOf(neck); };
  // Neck and head each turn up to their limit: together they face the target.
  EXPECT_NEAR(yawOf(neck), 65.0f, 1.0f) << "clamped to the yaw limit";
  EXPECT_NEAR(yaw(), 90.0f, 2.0f);
  // The target stays set. Clearing the flag must be enough to bring the head back.
  GameDataManager::SetIsCatchSomething(false);
  Frames(60);
  EXPECT_NEAR(yaw(), 0.0f, 1.0f) << "back to rest";
  store->SetInt("Effect_ON", 0);
  GameDataManager::SetIsCatchSomething(true);
  Frames(30);
  EXPECT_NEAR(yaw(), 0.0f, 1.0f) << "no head turning with effects off";
}

TEST_F(RagdollScenario, AWaistWhoseFloorVanishesFallsWithADownwardPush) {
  GameObject* ledge = world->CreateObject("ledge");
  ledge->SetLayer(Layers::NameToLayer("Floor"));
  ledge->transform().SetPosition({0, 1.5f, 0});
  ledge->AddComponent<BoxCollider>()->SetSize({2, 1, 2});
  // The ledge is 1 high and centred at 1.5, so its top is at 2.0, exactly where the human is
  // placed. The main floor still lies 2 below.
  Human* h = Spawn("Human", {0, 2.0f, 0});
  ASSERT_NE(h, nullptr);
  // Cleared here so that the true value expected at the end can only come from the fall.
  h->SetInitIsFloorDead(false);
  Frames(30);
  ASSERT_TRUE(h->IsEnableAnimation()) << "standing on the ledge";
  EXPECT_FALSE(h->IsFloorDead());
  world->Destroy(ledge);
  Frames(1);  // the ledge goes at the end of this frame
  Frames(1);
  EXPECT_FALSE(h->IsEnableAnimation());
  EXPECT_TRUE(h->IsFloorDead()) << "the floor below will kill it";
  // The push is 2 m/s downward; the margin leaves room for what gravity adds in the meantime.
  EXPECT_NEAR(h->GetParts(HumanParts::waist)->GetRigidbody()->velocity().y, -2.0f, 0.35f);
}

TEST_F(RagdollScenario, HangsFromOneHeldPart) {
  Human* h = Spawn("Human", {0, 1.0f, 0});
  ASSERT_NE(h, nullptr);
  Frames(1);
  HumanChild* hand = h->GetParts(HumanParts::handR);
  // The rope's end: a kinematic point pulling the caught part with a spring.
  GameObject* ropeEnd = world->CreateObject("ropeEnd");
  ropeEnd->transform().SetPosition({0, 3.0f, 0});
  ropeEnd->AddComponent<Rigidbody>()->SetIsKinematic(true);
  auto* spring = ropeEnd->AddComponent<SpringJoint>();
  spring->SetSpring(60);
  spring->SetDamper(4);
  spring->SetConnectedBody(hand->GetRigidbody());
  hand->OnCatch();  // the enemy is held: ragdoll, held part heavy
  float worstGap = 0;
  for (int f = 0; f < 300; ++f) {
    world->Frame(test::FRAME);
    // The first two seconds are left out, so the jerk of being pulled up to the rope does not
    // count as a joint failure.
    if (f > 120) worstGap = std::max(worstGap, WorstJointGap());
  }
  HumanChild* waist = h->GetParts(HumanParts::waist);
  HumanChild* foot = h->GetParts(HumanParts::footL);
  EXPECT_LT(waist->transform().position().y, 2.6f);
  EXPECT_LT(foot->transform().position().y, waist->transform().position().y) << "hangs feet down";
  EXPECT_LT(std::abs(waist->transform().position().x), 0.5f) << "swung back under the hand";
  EXPECT_LT(worstGap, 0.2f);

  // Swing it round (6 m/s on a 1.5 m circle), then let go: it flies, lands and lies still.
  worstGap = 0;
  for (int f = 0; f < 60; ++f) {
    const float a = f * test::FRAME * 4.0f;
    // At 4 radians a second on a 1.5 m radius the end moves at 6 m/s, covering a little over half
    // a turn in these 60 frames. Taking 1.5 off z makes the circle start at (0, 3, 0), where the
    // rope end already is, so the swing begins without a jump.
    ropeEnd->transform().SetPosition({1.5f * std::sin(a), 3.0f, 1.5f * std::cos(a) - 1.5f});
    world->Frame(test::FRAME);
    worstGap = std::max(worstGap, WorstJointGap());
  }
  world->Destroy(spring);
  // Destroying the spring ends the pull, while this call ends the caught state and gives the
  // masses back. The checks below run before another frame, so both changes must be immediate.
  hand->OnRelease();
  EXPECT_FALSE(h->IsCatch());
  EXPECT_FLOAT_EQ(waist->GetRigidbody()->mass(), waist->GetStartMass()) << "masses back once let go";
  // worstGap is not reset here, so its limit covers the swing, the flight and the landing
  // together; the final gap is measured separately afterwards.
  for (int f = 0; f < 60 * 4; ++f) {
    world->Frame(test::FRAME);
    worstGap = std::max(worstGap, WorstJointGap());
  }
  // Light limbs between the heavy held hand and the body stretch the shoulder a little at speed.
  EXPECT_LT(worstGap, 0.5f) << "no part torn off while swung";
  EXPECT_LT(WorstJointGap(), 0.05f) << "every part back at its joint";
  EXPECT_LT(FastestPart(*h), 0.1f) << "lies still after the drop";
  EXPECT_LT(waist->transform().position().y, 0.4f);
}

}  // namespace
}  // namespace wf
