// CatchableObj: set-up, hooks and listeners, the release request, the fast-swipe window, the
// per-enemy layer test and gimmick contacts.
#include <gtest/gtest.h>

#include "BodiesTestSupport.h"

namespace wf {
namespace {

// A plain prop that counts its hooks.
class CountingProp : public CatchableObj {
 public:
  // Each hook has its own counter, so a test can tell which hook ran and how often, apart from the
  // listeners it adds.
  int starts = 0, catches = 0, releases = 0, breaks = 0, damages = 0;

 protected:
  void StartUnique() override { ++starts; }
  void OnCatchUnique() override { ++catches; }
  void OnReleaseUnique() override { ++releases; }
  void OnBreakUnique() override { ++breaks; }
  void OnDamageUnique(int) override { ++damages; }
};

class CatchableObjTest : public test::BodiesWorld {
 protected:
  // The prop is returned before Initialize has run; a test calls it or lets a frame do so. Gravity
  // is off so that the prop does not fall while frames run.
  CountingProp* MakeProp(const char* name, bool withBody = true) {
    GameObject* o = world->CreateObject(name);
    if (withBody) {
      o->AddComponent<BoxCollider>();
      o->AddComponent<Rigidbody>()->SetUseGravity(false);
    }
    return o->AddComponent<CountingProp>();
  }
};

// The second Initialize must change nothing, so the hook and the listener each count one run.
TEST_F(CatchableObjTest, InitializeRegistersFillsDefaultsAndRunsOnce) {
  CountingProp* prop = MakeProp("crate");
  int initialised = 0;
  prop->AddOnInitialize(nullptr, [&] { ++initialised; });
  prop->Initialize();
  prop->Initialize();
  EXPECT_EQ(prop->starts, 1);
  EXPECT_EQ(initialised, 1);
  EXPECT_EQ(GameDataManager::GetCatchableObj(&prop->gameObject()), prop);
  EXPECT_EQ(prop->GetRigidbody(), prop->gameObject().GetComponent<Rigidbody>()) << "falls back to its own body";
  EXPECT_EQ(prop->GetCatchWebParent(), &prop->transform());
  EXPECT_EQ(prop->GetWebScale(), glm::vec3(1.0f)) << "a zero web scale becomes one";

  int late = 0;
  prop->AddOnInitialize(nullptr, [&] { ++late; });
  prop->Initialize();
  EXPECT_EQ(late, 0) << "a listener added after the one run is never called";
}

// Nothing calls Initialize here; running a single frame has to be enough.
TEST_F(CatchableObjTest, InitializeRunsBeforeTheFirstFrame) {
  CountingProp* prop = MakeProp("crate");
  Frames(1);
  EXPECT_TRUE(prop->IsInitialized());
  EXPECT_EQ(prop->starts, 1);
}

// One OnDamage on a plain prop runs the break hook once but the break listeners twice. The direct
// OnBreak then adds one to each, which gives 2 and 3. A listener must therefore cope with being
// called more than once for a break.
TEST_F(CatchableObjTest, DamageOnAPlainPropBreaksItAndRunsBreakListenersTwice) {
  CountingProp* prop = MakeProp("crate");
  prop->Initialize();
  int breakListeners = 0;
  prop->AddOnBreakCallback(nullptr, [&] { ++breakListeners; });
  prop->OnDamage(5);
  EXPECT_EQ(prop->breaks, 1);
  EXPECT_EQ(prop->damages, 0) << "only humans and their parts take the damage hook";
  EXPECT_EQ(breakListeners, 2);
  EXPECT_TRUE(prop->IsBroken());
  prop->OnBreak();
  EXPECT_EQ(prop->breaks, 2) << "break is not guarded";
  EXPECT_EQ(breakListeners, 3);
}

TEST_F(CatchableObjTest, ReleaseRequestRunsOnceAndOnlyWhileHeld) {
  CountingProp* prop = MakeProp("crate");
  prop->Initialize();
  int requests = 0;
  prop->SetOnDoReleaseCallback([&] { ++requests; });
  // Neither call may reach the release callback while the prop is not held.
  prop->OnRelease();
  prop->DisableReady();
  EXPECT_EQ(requests, 0) << "not held: nothing";
  int catchListeners = 0;
  prop->AddOnCatch(nullptr, [&] { ++catchListeners; });
  prop->OnCatch();
  EXPECT_TRUE(prop->IsCatch());
  EXPECT_EQ(prop->catches, 1);
  EXPECT_EQ(catchListeners, 1);
  prop->OnRelease();
  // The first release has already ended the hold, so this one adds neither a request nor a hook
  // call.
  prop->OnRelease();
  EXPECT_EQ(requests, 1);
  EXPECT_EQ(prop->releases, 1);
  EXPECT_FALSE(prop->IsCatch());

  // Being caught again makes a new request possible, and here DisableReady triggers it instead of
  // OnRelease.
  prop->OnCatch();
  prop->DisableReady();
  EXPECT_EQ(requests, 2) << "a held body asks the web to let go";
}

TEST_F(CatchableObjTest, FastSwipeWindowLastsPointTwoSeconds) {
  CountingProp* prop = MakeProp("crate");
  // One frame first, so that the prop is initialised before its swipe window starts.
  Frames(1);
  prop->FastSwipe();
  // The steps add up to 0.19 s, just inside the window; the last 0.01 s reaches 0.2 s and closes
  // it.
  world->Frame(0.1f);
  world->Frame(0.09f);
  EXPECT_TRUE(prop->IsFastSwiped()) << "after 0.19 s";
  world->Frame(0.01f);
  EXPECT_FALSE(prop->IsFastSwiped()) << "after 0.2 s";
}

// Update is called by hand, with no physics step after SetVelocity, so the recorded value is
// exactly the one set. (3, 0, 4) has the length 5.
TEST_F(CatchableObjTest, BeforeVelocityIsTheBodyVelocityAtTheStartOfTheFrame) {
  CountingProp* prop = MakeProp("crate");
  Frames(1);
  prop->GetRigidbody()->SetVelocity({3, 0, 4});
  prop->Update();
  EXPECT_EQ(prop->GetBeforeVelocity(), glm::vec3(3, 0, 4));
  EXPECT_FLOAT_EQ(prop->GetBeforeVelocityMagnitude(), 5.0f);
}

// The queries on the object itself tell an enemy from its parts: a Human is not a HumanChild.
// GameDataManager instead takes a part's object and leads to the enemy that owns it, so the
// enemy's root and a plain prop both give null.
TEST_F(CatchableObjTest, ExactClassQueriesAndTheHubFollowsAPartToItsEnemy) {
  CountingProp* prop = MakeProp("crate");
  prop->Initialize();
  Enemy e = MakeEnemy(0, 0);
  EXPECT_EQ(prop->TryGetHuman(), nullptr);
  EXPECT_EQ(prop->TryGetHumanChild(), nullptr);
  EXPECT_EQ(e.human->TryGetHuman(), e.human);
  EXPECT_EQ(e.human->TryGetHumanChild(), nullptr);
  EXPECT_EQ(e.parts[0]->TryGetHumanChild(), e.parts[0]);
  EXPECT_EQ(e.parts[0]->TryGetParentHuman(), e.human);
  EXPECT_EQ(GameDataManager::TryGetHuman(&e.parts[1]->gameObject()), e.human);
  EXPECT_EQ(GameDataManager::TryGetHuman(e.root), nullptr) << "the enemy itself is no part";
  EXPECT_EQ(GameDataManager::TryGetHuman(&prop->gameObject()), nullptr);
  EXPECT_EQ(e.parts[0]->GetParent(), e.root);
}

// Exposes the protected contact helpers.
class ProbeProp : public CatchableObj {
 public:
  using CatchableObj::GimmickOnCollisionHuman;
  using CatchableObj::IsCollisionHuman;
};

// The probe is on "Human1", so contact with that layer is its own body and does not count. Other
// enemy layers do, including the two-digit "Human10", while layers that belong to no enemy do not.
TEST_F(CatchableObjTest, CollisionHumanIsAnotherEnemysLayer) {
  GameObject* o = world->CreateObject("probe");
  o->SetLayer(Layers::NameToLayer("Human1"));
  auto* probe = o->AddComponent<ProbeProp>();
  struct Case {
    const char* otherLayer;
    bool expected;
  } cases[] = {{"Human1", false}, {"Human2", true}, {"Human10", true}, {"Default", false}, {"catchable", false}};
  for (auto& c : cases) {
    GameObject* other = world->CreateObject("other");
    other->SetLayer(Layers::NameToLayer(c.otherLayer));
    FakeContact contact(*other, {0, 0, 0});
    EXPECT_EQ(probe->IsCollisionHuman(contact.collision), c.expected) << c.otherLayer;
  }
}

// With a kill shock strength of 10, the speed needed to hurt is 0.5 x 10 = 5. The gimmick hits at
// 4 and then at 6, so only the second contact kills, though the first already pushes the part.
TEST_F(CatchableObjTest, GimmickContactPushesEvenWhenTooSlowToHurt) {
  GameDataManager::SetKillShockStrength(10);
  GameObject* g = world->CreateObject("mace");
  g->AddComponent<BoxCollider>();
  g->AddComponent<Rigidbody>()->SetUseGravity(false);
  auto* gimmick = g->AddComponent<ProbeProp>();
  Enemy e = MakeEnemy(0, 3);
  gimmick->Initialize();
  // The contact is placed at the head of the enemy at x = 3, whose part index 1 gives the height
  // 1.5.
  FakeContact contact(e.parts[1]->gameObject(), {3, 1.5f, 0});

  gimmick->GetRigidbody()->SetVelocity({4, 0, 0});  // below 0.5 x 10
  // Update records the body's velocity for the frame, so it must follow each SetVelocity for the
  // contact to see the speed under test.
  gimmick->Update();
  gimmick->GimmickOnCollisionHuman(contact.collision, {0, 2, 0}, 1);
  // The head weighs 2 and still gets the whole (0, 2, 0) as its velocity, so the push is not
  // divided by mass.
  EXPECT_EQ(e.parts[1]->GetRigidbody()->velocity(), glm::vec3(0, 2, 0));
  EXPECT_FALSE(e.human->IsDead());

  gimmick->GetRigidbody()->SetVelocity({6, 0, 0});
  gimmick->Update();
  gimmick->GimmickOnCollisionHuman(contact.collision, {0, 2, 0}, 1);
  EXPECT_TRUE(e.human->IsDead());
  // The enemy keeps the contact point of the hit that killed it, not the position of the gimmick.
  EXPECT_EQ(e.human->GetImpactPos(), glm::vec3(3, 1.5f, 0));
}

}  // namespace
}  // namespace wf
