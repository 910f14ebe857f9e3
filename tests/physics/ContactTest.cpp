// Contacts and triggers: enter/stay/exit sequences, child colliders of a compound, removal and
// layer changes mid-contact, the data of a known impact, and the layer filter in the world.
#include "PhysicsTestKit.h"

namespace wf::test {
namespace {

using Strings = std::vector<std::string>;

// The box's bottom starts 0.1 above the floor's top at y = 0. Falling that far takes about 0.14 s
// of the 0.6 s that 30 steps cover, which leaves time for many stays.
TEST_F(PhysicsTest, RestingBoxEntersOnceStaysThenExitsWhenLifted) {
  GameObject* floor = Floor();
  GameObject* box = Box("Box", {0, 0.6f, 0}, {1, 1, 1}, true);
  auto* onBox = box->AddComponent<Recorder>();
  auto* onFloor = floor->AddComponent<Recorder>();
  Step(30);
  ASSERT_FALSE(onBox->log.empty());
  EXPECT_EQ(onBox->log.front(), "enter Floor");
  EXPECT_EQ(onBox->Count("enter Floor"), 1u);
  // One enter plus the stays must account for the whole log, so a flickering contact, with an exit
  // and a second enter, fails here.
  EXPECT_EQ(onBox->Count("stay Floor"), onBox->log.size() - 1);
  EXPECT_EQ(onFloor->Count("enter Box"), 1u);

  box->GetComponent<Rigidbody>()->SetUseGravity(false);
  box->GetComponent<Rigidbody>()->SetVelocity({0, 0, 0});
  box->transform().SetPosition({0, 5, 0});  // teleported away
  onBox->log.clear();
  onFloor->log.clear();
  Step(3);
  EXPECT_EQ(onBox->log, Strings{"exit Floor"});
  EXPECT_EQ(onFloor->log, Strings{"exit Box"});
}

TEST_F(PhysicsTest, ChildCollidersOfACompoundReportToTheirObjectAndTheBody) {
  Floor();
  // A stool: two feet and a seat above them, one body on the root.
  GameObject* root = world.CreateObject("Root");
  // At 0.75 the feet touch the floor from the start: foot centre 0.75 - 0.5 = 0.25, less the half
  // height 0.25, gives 0. The seat's underside is at 0.75 + 0.1 - 0.1 = 0.75, out of the floor's
  // reach.
  root->transform().SetPosition({0, 0.75f, 0});
  root->AddComponent<Rigidbody>();
  GameObject* feet[2];
  for (int i = 0; i < 2; ++i) {
    feet[i] = world.CreateObject(i ? "FootR" : "FootL", &root->transform());
    feet[i]->transform().SetLocalPosition({i ? 0.5f : -0.5f, -0.5f, 0});
    feet[i]->AddComponent<BoxCollider>()->SetSize({0.4f, 0.5f, 1.0f});
  }
  GameObject* seat = world.CreateObject("Seat", &root->transform());
  seat->transform().SetLocalPosition({0, 0.1f, 0});
  seat->AddComponent<BoxCollider>()->SetSize({1.6f, 0.2f, 1.0f});
  auto* onRoot = root->AddComponent<Recorder>();
  auto* onLeft = feet[0]->AddComponent<Recorder>();
  auto* onRight = feet[1]->AddComponent<Recorder>();
  auto* onSeat = seat->AddComponent<Recorder>();
  Step(40);
  EXPECT_EQ(onLeft->Count("enter Floor"), 1u);
  EXPECT_EQ(onRight->Count("enter Floor"), 1u);
  EXPECT_EQ(onLeft->Count("exit Floor"), 0u);
  EXPECT_TRUE(onSeat->log.empty());             // a part hears only its own contacts
  EXPECT_EQ(onRoot->Count("enter Floor"), 2u);  // the body hears every part
  EXPECT_EQ(feet[0]->GetComponent<Collider>()->attachedRigidbody(), root->GetComponent<Rigidbody>());
  EXPECT_NEAR(root->transform().position().y, 0.75f, 0.02f);  // standing on both feet
}

TEST_F(PhysicsTest, OtherObjectIsTheBodysObjectForChildColliders) {
  GameObject* floor = Floor();
  auto* onFloor = floor->AddComponent<Recorder>();
  GameObject* root = world.CreateObject("Root");
  root->transform().SetPosition({0, 0.8f, 0});
  root->AddComponent<Rigidbody>();
  GameObject* part = world.CreateObject("Part", &root->transform());
  part->AddComponent<BoxCollider>()->SetSize({1, 0.5f, 1});
  // The part's underside starts at 0.8 - 0.25 = 0.55; falling that far takes about 0.33 s, and 20
  // steps are 0.4 s.
  Step(20);
  ASSERT_FALSE(onFloor->enters.empty());
  const Collision& c = onFloor->enters.front();
  EXPECT_EQ(&c.gameObject(), root);
  // The collision names the child through its collider, while gameObject, transform and rigidbody
  // refer to the object with the body.
  EXPECT_EQ(&c.collider().gameObject(), part);
  EXPECT_EQ(c.rigidbody(), root->GetComponent<Rigidbody>());
  EXPECT_EQ(&c.transform(), &root->transform());
}

TEST_F(PhysicsTest, DestroyingOneSideMidContactSendsItsExitsOnce) {
  GameObject* floor = Floor();
  GameObject* box = Box("Box", {0, 0.5f, 0}, {1, 1, 1}, true);
  auto* onFloor = floor->AddComponent<Recorder>();
  Step(5);
  ASSERT_EQ(onFloor->Count("enter Box"), 1u);
  // Destroyed from inside a callback of the other side.
  onFloor->log.clear();
  bool done = false;
  struct Killer : Behaviour {
    GameObject* victim;
    bool* done;
    void OnCollisionStay(const Collision&) override {
      // The flag keeps a second stay from using the victim's pointer, whose object may be gone by
      // then.
      if (!*done) world().Destroy(victim);
      *done = true;
    }
  };
  auto* k = floor->AddComponent<Killer>();
  k->victim = box;
  k->done = &done;
  // The extra steps give a second exit, or a stay after the exit, the chance to show up.
  Step(4);
  EXPECT_EQ(onFloor->Count("exit Box"), 1u);
  EXPECT_EQ(onFloor->log.back(), "exit Box");
  EXPECT_EQ(world.Find("Box"), nullptr);
}

TEST_F(PhysicsTest, LayerChangeMidContactEndsThePairAtTheNextStep) {
  Floor()->SetLayer(8);  // A
  GameObject* box = Box("Box", {0, 0.5f, 0}, {1, 1, 1}, true);
  box->SetLayer(10);  // C: meets A
  auto* onBox = box->AddComponent<Recorder>();
  Step(5);
  ASSERT_EQ(onBox->Count("enter Floor"), 1u);
  struct Switcher : Behaviour {
    void OnCollisionStay(const Collision&) override { gameObject().SetLayer(9); }  // B: never meets A
  };
  box->AddComponent<Switcher>();
  onBox->log.clear();
  Step(1);
  EXPECT_EQ(onBox->log, Strings{"stay Floor"});  // the step that ran before the change
  onBox->log.clear();
  // The box left layer 10 during the last step's callback, so this is the first step to see 9
  // against 8, a pair that does not meet.
  Step(1);
  EXPECT_EQ(onBox->log, Strings{"exit Floor"});
  Step(40);
  EXPECT_LT(box->transform().position().y, -1.0f);  // it now falls through
}

TEST_F(PhysicsTest, HeadOnImpactReportsFirstPointAndRelativeVelocity) {
  physics->SetGravity({0, 0, 0});
  GameObject* a = Ball("A", {-1.0f, 0, 0}, 0.5f, true);
  GameObject* b = Ball("B", {1.0f, 0, 0}, 0.5f, true);
  auto* onA = a->AddComponent<Recorder>();
  auto* onB = b->AddComponent<Recorder>();
  a->GetComponent<Rigidbody>()->SetVelocity({5, 0, 0});
  b->GetComponent<Rigidbody>()->SetVelocity({-5, 0, 0});
  // The centres are 2 apart and close by 0.2 a step, so the balls meet within 10 steps whatever
  // their radius. Without gravity they stay on the x axis.
  Step(10);
  ASSERT_EQ(onA->enters.size(), 1u);
  ASSERT_EQ(onA->firstPoints.size(), 1u);
  const ContactPoint& p = onA->firstPoints[0];
  EXPECT_NEAR(p.point.x, 0.0f, 0.1f);
  EXPECT_NEAR(p.point.y, 0.0f, 1e-3f);
  EXPECT_NEAR(p.normal.x, -1.0f, 1e-3f);  // from B towards A
  // B's velocity minus A's, before the step that made the contact.
  EXPECT_NEAR(onA->enters[0].relativeVelocity.x, -10.0f, 1e-3f);
  // From B's side the difference is taken the other way, 5 - (-5) = 10, and the normal turns round
  // too.
  EXPECT_NEAR(onB->enters[0].relativeVelocity.x, 10.0f, 1e-3f);
  EXPECT_NEAR(onB->firstPoints[0].normal.x, 1.0f, 1e-3f);
  EXPECT_LT(onA->enters[0].impulse.x, 0.0f);  // A was pushed back
}

struct LayerCase {
  int layerA, layerB;
  uint32_t excludeA;
  bool touch;
};

TEST_F(PhysicsTest, BodiesMeetExactlyWhenTheirLayersPass) {
  // The last two rows use layers 8 and 10, which pass in the third row, so what stops them is the
  // exclude bit. It is tried with the upper box on either layer.
  const LayerCase cases[] = {
      {0, 0, 0, true},   {8, 9, 0, false},         {8, 10, 0, true},        {20, 20, 0, false},
      {20, 21, 0, true}, {8, 10, 1u << 10, false}, {10, 8, 1u << 8, false},
  };
  int i = 0;
  std::vector<std::pair<Recorder*, bool>> expect;
  for (const LayerCase& c : cases) {
    // Ten apart keeps the cases from touching one another in the shared world.
    const float x = 10.0f * static_cast<float>(i++);
    GameObject* low = Box("Low", {x, 0, 0}, {1, 1, 1}, true, 1, c.layerB);
    // The lower box must not fall away from under the upper one.
    low->GetComponent<Rigidbody>()->SetIsKinematic(true);
    // The centres are 0.9 apart and the half heights add up to 1, so the boxes overlap by 0.1 from
    // the start and 3 steps are enough.
    GameObject* high = Box("High", {x, 0.9f, 0}, {1, 1, 1}, true, 1, c.layerA);
    high->GetComponent<Rigidbody>()->SetExcludeLayers(c.excludeA);
    expect.push_back({high->AddComponent<Recorder>(), c.touch});
  }
  Step(3);
  for (size_t k = 0; k < expect.size(); ++k) {
    SCOPED_TRACE(testing::Message() << "case " << k);
    EXPECT_EQ(expect[k].first->Count("enter Low"), expect[k].second ? 1u : 0u);
  }
}

TEST_F(PhysicsTest, KinematicBodyCrossingATriggerEntersStaysAndExits) {
  GameObject* zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, false);
  zone->GetComponent<Collider>()->SetIsTrigger(true);
  auto* onZone = zone->AddComponent<Recorder>();
  GameObject* rig = Box("Rig", {-3, 0, 0}, {0.5f, 0.5f, 0.5f}, true);
  rig->GetComponent<Rigidbody>()->SetIsKinematic(true);
  auto* onRig = rig->AddComponent<Recorder>();
  // The overlap lasts while x is within 1 + 0.25 of the centre: from i = 9 (-1.2) through i = 21
  // (1.2). The rig ends at 2.8, so the exit falls inside the loop.
  for (int i = 0; i < 30; ++i) {
    rig->transform().SetPosition({-3.0f + 0.2f * static_cast<float>(i), 0, 0});
    Step();
  }
  const auto runs = onZone->Runs();
  ASSERT_EQ(runs.size(), 3u) << testing::PrintToString(runs);
  EXPECT_EQ(runs[0], "tenter Rig");
  // rfind with position 0 is a starts-with test; what follows the x is left open.
  EXPECT_EQ(runs[1].rfind("tstay Rig x", 0), 0u);
  EXPECT_EQ(runs[2], "texit Rig");
  EXPECT_EQ(onRig->Runs().front(), "tenter Zone");
  EXPECT_TRUE(onRig->enters.empty());  // triggers never make contacts
}

TEST_F(PhysicsTest, TriggerSwitchedOnWhileOverlappingReportsEnter) {
  GameObject* box = Box("Box", {0, 0, 0}, {1, 1, 1}, true);
  box->GetComponent<Rigidbody>()->SetUseGravity(false);
  GameObject* blast = Ball("Blast", {0.5f, 0, 0}, 1.0f, false);
  blast->GetComponent<Collider>()->SetIsTrigger(true);
  // Switched off before the first step, so the overlap exists for 3 steps without a report and the
  // enter has to come from switching it on.
  blast->SetActive(false);
  auto* onBlast = blast->AddComponent<Recorder>();
  Step(3);
  blast->SetActive(true);
  Step(1);
  EXPECT_EQ(onBlast->log, Strings{"tenter Box"});
  EXPECT_NEAR(box->transform().position().x, 0.0f, 1e-5f);  // a trigger never pushes
  blast->SetActive(false);                                  // leaving sends the exit to the other side too
  auto* onBox = box->GetComponent<Recorder>();
  EXPECT_EQ(onBox, nullptr);
}

TEST_F(PhysicsTest, KinematicBodiesTouchDynamicOnesButNotStaticOnes) {
  GameObject* wall = Box("Wall", {0, 0, 0}, {1, 1, 1}, false);
  // Neighbours overlap by 0.2 (0.8 apart, half widths 0.5 each), while Wall and Prop are 1.6 apart
  // and do not touch, so Mace is what decides both logs.
  GameObject* mace = Box("Mace", {0.8f, 0, 0}, {1, 1, 1}, true);
  mace->GetComponent<Rigidbody>()->SetIsKinematic(true);
  GameObject* prop = Box("Prop", {1.6f, 0, 0}, {1, 1, 1}, true);
  prop->GetComponent<Rigidbody>()->SetUseGravity(false);
  auto* onMace = mace->AddComponent<Recorder>();
  auto* onWall = wall->AddComponent<Recorder>();
  Step(2);
  EXPECT_EQ(onMace->Count("enter Prop"), 1u);  // the held mace hears its own strike
  EXPECT_EQ(onMace->Count("enter Wall"), 0u);
  EXPECT_TRUE(onWall->log.empty());
}

TEST_F(PhysicsTest, StaticPairsAndPartsOfOneBodyNeverReport) {
  GameObject* wall = Box("Wall", {0, 0, 0}, {1, 1, 1}, false);
  // Zone encloses the wall entirely, and neither has a Rigidbody.
  GameObject* zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, false);
  zone->GetComponent<Collider>()->SetIsTrigger(true);
  auto* onWall = wall->AddComponent<Recorder>();
  GameObject* body = Box("Body", {5, 0, 0}, {1, 1, 1}, true);
  body->GetComponent<Rigidbody>()->SetUseGravity(false);
  GameObject* inner = world.CreateObject("Inner", &body->transform());
  // Inner sits at the body's centre, inside its box, but both colliders share one body, so the
  // overlap must stay silent.
  inner->AddComponent<SphereCollider>()->SetIsTrigger(true);
  auto* onInner = inner->AddComponent<Recorder>();
  Step(3);
  EXPECT_TRUE(onWall->log.empty());
  EXPECT_TRUE(onInner->log.empty());
}

}  // namespace
}  // namespace wf::test
