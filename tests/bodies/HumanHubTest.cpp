// HumanHub and Shield: variant choice by stored flags, the per-enemy layer, hand-over of the
// hub's settings, the ragdoll start without an animation, endless line of sight, and the
// shield's guard, release and drop.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "BodiesTestSupport.h"
#include "bodies/ChildTrigger.h"
#include "bodies/HumanHub.h"
#include "bodies/Shield.h"
#include "platform/anim/Animator.h"
#include "platform/render/Camera.h"
#include "platform/scene/Assets.h"

namespace wf {
namespace {

// Tests how a hub picks, creates and configures its enemy, and how a shield passes between its
// bearer and the world. The fixture writes a small asset folder with four hubs, loads it into its
// own database and replaces the base fixture's world with one built on that database. A test calls
// Build first, then Place, which initialises the hub and after it the enemy the hub created.
// Variant choice needs none of this and is tested with only a settings store.
TEST(HumanHubVariant, StoredFlagsPickTheVariant) {
  SettingsStore store("");
  SettingsStore::SetCurrent(&store);
  struct Case {
    // The banana flag must be exactly 1, otherwise the result is 0. With it set, the index is 1,
    // plus 1 for the background and 2 for the character, so background 1 and character 1 give 4. A
    // background of 2 counts the same as 1.
    int banana, background, character, expected;
  } cases[] = {{0, 1, 1, 0}, {1, 0, 0, 1}, {1, 1, 0, 2}, {1, 0, 1, 3}, {1, 1, 1, 4}, {1, 2, 0, 2}, {2, 1, 1, 0}};
  for (auto& c : cases) {
    store.SetInt("is_BananaMan", c.banana);
    store.SetInt("Change_Background", c.background);
    store.SetInt("Change_Character", c.character);
    EXPECT_EQ(HumanHub::ChooseVariantIndex(), c.expected) << c.banana << c.background << c.character;
  }
  // The store is a local, so the shared pointer to it has to be cleared before it goes out of
  // scope.
  SettingsStore::SetCurrent(nullptr);
}

// The project's enemy templates in a scratch folder, with a test stage holding hubs.
class HumanHubTest : public test::BodiesWorld {
 protected:
  void SetUp() override {
    BodiesWorld::SetUp();
    namespace fs = std::filesystem;
    // The process id keeps test processes running side by side out of each other's folders.
    dir = fs::temp_directory_path() / ("wf-hub-" + std::to_string(::getpid()));
    fs::create_directories(dir / "prefabs");
    const fs::path src(WEBFLING_SOURCE_ASSETS);
    fs::copy(src / "anim", dir / "anim", fs::copy_options::recursive);
    for (const char* f : {"materials.json", "layers.json"}) fs::copy(src / f, dir / f);
    for (auto& e : fs::directory_iterator(src / "prefabs")) {
      const std::string n = e.path().filename().string();
      // Finding the word at position 0 means the name starts with it, so only the enemy and shield
      // templates are copied.
      if (n.rfind("Human", 0) == 0 || n.rfind("Shield", 0) == 0) fs::copy(e.path(), dir / "prefabs" / n);
    }
    // The position in this list is the variant index, so the order has to agree with
    // ChooseVariantIndex: index 3 creates HumanVariant3.
    const char* variants =
        R"("_ListHuman": ["Human", "HumanVariant1", "HumanVariant2", "HumanVariant3", "HumanVariant4"])";
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before LoadAll reads the folder. The hubs differ in what their tests need: Idle has a scale
    // and changed flags, Ragdoll has no animation, Guarded has a shield and Hidden has a checker.
    std::ofstream(dir / "prefabs" / "TestHubs.json")
        << R"({"name": "TestHubs", "children": [
      {"name": "Idle", "transform": {"scale": 1.2},
       "components": [{"type": "HumanHub", )"
        << variants << R"(, "_animeController": "HumanIdle",
                       "_animFlinch": "HumanFlinch", "_initIsFloorDead": false, "_isLook": false}]},
      {"name": "Ragdoll", "components": [{"type": "HumanHub", )"
        << variants << R"(}]},
      {"name": "Guarded", "transform": {"position": [3, 0, 0]},
       "components": [{"type": "HumanHub", )"
        << variants << R"(, "_animeController": "HumanIdle", "_shield": "Guarded/Shield"}],
       "children": [{"prefab": "Shield", "name": "Shield"}]},
      {"name": "Hidden", "transform": {"position": [0, 0, 6]},
       "components": [{"type": "HumanHub", )"
        << variants << R"(, "_animeController": "HumanIdle", "_showHumanCheckar": "Hidden/Checker"}],
       "children": [{"name": "Checker", "layer": "ShowHumanChecker", "transform": {"position": [0, 1, 0]},
                     "components": [{"type": "BoxCollider", "size": [0.5, 0.5, 0.5]}, {"type": "ChildTrigger"}]}]}
    ]})";
    db = std::make_unique<AssetDatabase>(dir.string());
    auto errors = db->LoadAll();
    for (auto& e : errors) ADD_FAILURE() << e;
    // This replaces the world made by the base SetUp, so the physics and tween systems have to be
    // added again and the tweens pointer set to the new scheduler.
    world = std::make_unique<World>(db.get());
    world->AddSystem<PhysicsWorld>(Layers::Table());
    tweens = &world->AddSystem<TweenScheduler>();
    GameObject* floor = world->CreateObject("floor");
    floor->SetLayer(Layers::NameToLayer("Floor"));
    // The box is 1 high, so its top lies at y 0, where the hubs stand.
    floor->transform().SetPosition({0, -0.5f, 0});
    floor->AddComponent<BoxCollider>()->SetSize({40, 1, 40});
  }
  void TearDown() override {
    BodiesWorld::TearDown();
    std::filesystem::remove_all(dir);
  }
  GameObject* Build() {
    root = world->Instantiate(*db->FindPrefab("TestHubs"));
    return root;
  }
  // Needs Build to have run, and a name that exists, since neither the root nor the result of Find
  // is checked.
  HumanHub* Hub(const char* name) { return root->transform().Find(name)->gameObject().GetComponent<HumanHub>(); }
  // What the stage does with each of its hubs.
  Human* Place(const char* name, int index) {
    HumanHub* hub = Hub(name);
    // The order matters: the hub creates the enemy here, and its own listeners run before the
    // enemy is initialised below. A null enemy is returned to the test to judge.
    hub->Initialize(index);
    Human* h = hub->GetActiveHuman();
    if (h) h->Initialize();
    return h;
  }

  std::filesystem::path dir;
  std::unique_ptr<AssetDatabase> db;
  GameObject* root = nullptr;
};

TEST_F(HumanHubTest, CreatesTheChosenVariantOnItsOwnLayerWithTheHubsSettings) {
  store->SetInt("is_BananaMan", 1);
  store->SetInt("Change_Character", 1);
  Build();
  HumanHub* hub = Hub("Idle");
  // With the character flag set and no background the variant index is 3. The argument 3 is
  // separate: it selects layer 20 + 3 = 23.
  Human* h = Place("Idle", 3);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->gameObject().name(), "HumanVariant3");
  EXPECT_EQ(&h->transform().parent()->gameObject(), &hub->gameObject());
  EXPECT_EQ(h->transform().localPosition(), glm::vec3(0.0f));
  EXPECT_NEAR(h->transform().localEulerAngles().y, 1.0f, 1e-3f);
  EXPECT_EQ(hub->GetChildLayer(), 23);
  EXPECT_EQ(h->GetChildLayer(), 23);
  EXPECT_EQ(hub->transform().localScale(), glm::vec3(1.0f));
  EXPECT_NEAR(h->transform().localScale().x, 1.2f, 1e-4f) << "the hub's scale moves to the enemy";
  // The ghost sits under the hub and not under the enemy, so it cannot inherit the enemy's scale
  // and needs the 1.2 itself.
  EXPECT_NEAR(h->GetGhost()->localScale().x, 1.2f, 1e-4f);
  EXPECT_NEAR(h->transform().Find("Armature")->localScale().x, 0.85f, 1e-4f)
      << "the variant keeps its proportions";
  EXPECT_EQ(&h->GetGhost()->parent()->gameObject(), &hub->gameObject());
  EXPECT_FALSE(h->InitIsFloorDead());
  EXPECT_FALSE(h->IsFloorDead());
  EXPECT_FALSE(h->IsLook());
  EXPECT_TRUE(h->IsEnableAnimation());
  EXPECT_FALSE(hub->enabled()) << "its per-frame step is off";
  Frames(2);
  std::vector<HumanChild*> parts;
  h->gameObject().GetComponentsInChildren(parts);
  ASSERT_FALSE(parts.empty());
  for (HumanChild* p : parts) EXPECT_EQ(p->gameObject().layer(), 23) << p->gameObject().name();

  // If this took effect, the layer would become 25.
  hub->Initialize(5);
  EXPECT_EQ(hub->GetActiveHuman(), h) << "a second initialisation does nothing";
  EXPECT_EQ(hub->GetChildLayer(), 23);
}

TEST_F(HumanHubTest, WithoutAStartingAnimationTheEnemyCollapses) {
  Build();
  Human* h = Place("Ragdoll", 0);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->gameObject().name(), "Human") << "no flags: the normal enemy";
  EXPECT_TRUE(h->IsEnableAnimation());
  Frames(1, 0.005f);
  EXPECT_TRUE(h->IsEnableAnimation());
  // 0.005 + 0.006 = 0.011 s, just past the 0.01 s delay; the frame before stopped short of it.
  Frames(1, 0.006f);
  EXPECT_FALSE(h->IsEnableAnimation()) << "a ragdoll 0.01 s after creation";
}

TEST_F(HumanHubTest, HubListenersRunBeforeTheEnemyInitialises) {
  Build();
  HumanHub* hub = Hub("Idle");
  // Starts as true so that the test also fails when the listener is not called at all.
  bool enemyReadyWhenCalled = true;
  hub->AddOnInitialize(nullptr, [&] { enemyReadyWhenCalled = hub->GetActiveHuman()->IsInitialized(); });
  Place("Idle", 0);
  EXPECT_FALSE(enemyReadyWhenCalled);
}

TEST_F(HumanHubTest, ShieldGuardsForASecondThenThePreviousAnimationReturns) {
  Build();
  Human* h = Place("Guarded", 1);
  ASSERT_NE(h, nullptr);
  // The pointer is kept because the bearer forgets its shield as soon as the guard starts, while
  // the shield object lives on.
  Shield* s = h->GetHaveShield();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->transform().parent(), &h->GetParts(HumanParts::forearmL)->transform());
  EXPECT_EQ(s->gameObject().layer(), 21);
  EXPECT_EQ(h->GetParts(HumanParts::head)->GetAlternate(), s) << "catches land on the shield";

  Frames(2);
  int guardEnds = 0;
  s->AddOnCompleteGuardEnd(nullptr, [&] { ++guardEnds; });
  const std::string before = h->GetCurrentAnimatorController().name();
  s->OnCatch();
  EXPECT_EQ(h->GetCurrentAnimatorController().name(), "HumanGuard");
  EXPECT_TRUE(h->IsEnableAnimation());
  EXPECT_FALSE(h->IsCanChaneAction());
  EXPECT_EQ(h->GetHaveShield(), nullptr);
  EXPECT_FALSE(s->IsHaveHuman());
  EXPECT_EQ(s->gameObject().layer(), Layers::NameToLayer("catchable"));
  EXPECT_FALSE(s->GetRigidbody()->isKinematic());
  EXPECT_EQ(h->GetParts(HumanParts::head)->GetAlternate(), h->GetParts(HumanParts::head));
  for (int i = 0; i < 9; ++i) world->Frame(0.1f);
  EXPECT_EQ(guardEnds, 0);
  // Nine frames make 0.9 s and this one brings it to 1.01 s. The extra hundredth keeps rounding in
  // the summed steps from leaving the guard just short of its end.
  world->Frame(0.11f);
  EXPECT_EQ(guardEnds, 1);
  EXPECT_EQ(h->GetCurrentAnimatorController().name(), before);
  EXPECT_TRUE(h->IsCanChaneAction());
}

TEST_F(HumanHubTest, CatchingTheBearerFirstDropsTheShieldWithoutAGuard) {
  Build();
  Human* h = Place("Guarded", 1);
  Shield* s = h->GetHaveShield();
  ASSERT_NE(s, nullptr);
  // Without the right to guard, the head stops passing catches to the shield, so the catch below
  // reaches the body itself.
  h->SetIsCanGuard(false);
  HumanChild* head = h->GetParts(HumanParts::head);
  EXPECT_EQ(head->GetAlternate(), head);
  head->OnCatch();
  EXPECT_FALSE(s->IsHaveHuman());
  EXPECT_EQ(h->GetHaveShield(), nullptr);
  // The shield moves from the forearm to the enemy's parent, the hub, so it no longer follows the
  // arm.
  EXPECT_EQ(s->transform().parent(), h->transform().parent());
  EXPECT_TRUE(h->IsCanChaneAction()) << "no guard";
  EXPECT_FALSE(h->IsEnableAnimation());
}

TEST_F(HumanHubTest, ADeadBearerDropsItsShield) {
  Build();
  Human* h = Place("Guarded", 1);
  Shield* s = h->GetHaveShield();
  ASSERT_NE(s, nullptr);
  h->OnDamage(1);
  ASSERT_TRUE(h->IsDead());
  EXPECT_EQ(s->transform().parent(), &Hub("Guarded")->transform());
  EXPECT_FALSE(s->GetRigidbody()->isKinematic());
  EXPECT_TRUE(s->GetRigidbody()->useGravity());
  EXPECT_FALSE(s->IsHaveHuman()) << "dropped: no longer strapped on";

  // Catching the dropped shield must not raise the dead bearer into a guard.
  s->OnCatch();
  // A guard would have switched the animation on and blocked action changes, as in the guard test
  // above; neither may happen to a dead bearer.
  EXPECT_FALSE(h->IsEnableAnimation());
  EXPECT_TRUE(h->IsCanChaneAction());
}

TEST_F(HumanHubTest, EndlessEnemyWithoutACheckerIsNotHiddenForGood) {
  GameDataManager::SetGameMode(GameMode::endlessBattle);
  Build();
  // The Idle hub names no checker, so nothing could reveal the enemy later and it has to start
  // active.
  Human* h = Place("Idle", 0);
  ASSERT_NE(h, nullptr);
  EXPECT_TRUE(h->gameObject().activeSelf());
}

TEST_F(HumanHubTest, EndlessEnemyStaysHiddenUntilTheCameraSeesItsChecker) {
  GameDataManager::SetGameMode(GameMode::endlessBattle);
  GameObject* cam = world->CreateObject(Camera::MAIN_CAMERA_NAME);
  // Camera, wall and checker all lie at height 1 on the z axis, at -4, 1 and 6, so the wall cuts
  // the line of sight exactly in the middle.
  cam->transform().SetPosition({0, 1, -4});
  cam->AddComponent<Camera>();
  GameObject* wall = world->CreateObject("wall");
  wall->transform().SetPosition({0, 1, 1});
  wall->AddComponent<BoxCollider>()->SetSize({4, 4, 0.2f});
  Build();
  Human* h = Place("Hidden", 0);
  ASSERT_NE(h, nullptr);
  EXPECT_FALSE(h->gameObject().activeSelf());
  auto* checker = root->transform().Find("Hidden/Checker")->gameObject().GetComponent<ChildTrigger>();
  // Nothing is drawn in this test, so the render notification is sent by hand. It only starts the
  // hub's checking; the enemy appears once the line of sight is free as well.
  checker->OnWillRenderObject();  // the main camera is about to draw it
  EXPECT_TRUE(Hub("Hidden")->IsVisibleCheck());
  Frames(2);
  EXPECT_FALSE(h->gameObject().activeSelf()) << "the wall is in the way";
  world->Destroy(wall);
  Frames(3);
  // With the wall gone the enemy is shown, and the checker and the visibility check are switched
  // off because their work is done.
  EXPECT_TRUE(h->gameObject().activeSelf());
  EXPECT_FALSE(checker->gameObject().activeSelf());
  EXPECT_FALSE(Hub("Hidden")->IsVisibleCheck());
}

}  // namespace
}  // namespace wf
