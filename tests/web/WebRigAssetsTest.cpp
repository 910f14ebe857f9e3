// The shipped rig content: the player rig template is wired, every skin's hand models carry
// their controller and web point and pose their fingers, the effect pools and the missed rope
// build from the real assets.
#include <gtest/gtest.h>

#include "feedback/EffectManager.h"
#include "feedback/Effects.h"
#include "feedback/MissRope.h"
#include "platform/anim/Animator.h"
#include "platform/physics/LayerTable.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleEffect.h"
#include "web/Hand.h"
#include "web/HandSkin.h"
#include "web/Player.h"
#include "web/WebRigFixture.h"

namespace wf {
namespace {

// Instantiates the game's own templates in a world with physics and tweens and checks that the
// parts find each other: skin to animator and web point, rig to hand and camera, effect manager to
// pools and rope. SetUp installs the layer table and the settings store before it loads the
// assets, then clears the log counts, so that TearDown counts the errors logged after set-up.
// Poses, projections and ray hits are measured after a few frames have run.
class WebRigAssetsTest : public ::testing::Test {
 protected:
  static constexpr float DT = 1.0f / 60.0f;
  void SetUp() override {
    Layers::SetTable(LayerTable::FromFile(std::string(WEBFLING_SOURCE_ASSETS) + "/layers.json"));
    SettingsStore::SetCurrent(&store);
    db = std::make_unique<AssetDatabase>(WEBFLING_SOURCE_ASSETS);
    // Other subsystems' assets are checked by their own tests; these are ours.
    for (auto& e : db->LoadAll())
      for (const char* mine : {"prefabs/hand", "prefabs/playerRig", "prefabs/effects", "prefabs/impact",
                               "prefabs/missRope", "anim/handSkin", "anim/playerArms", "materials.json"})
        if (e.find(mine) != std::string::npos) ADD_FAILURE() << e;
    world = std::make_unique<World>(db.get());
    world->AddSystem<PhysicsWorld>();
    world->AddSystem<TweenScheduler>();
    // Loading reads all assets, and errors of other subsystems are passed over above; without this
    // reset, any that were logged would fail TearDown.
    Log::ResetCounts();
  }
  void TearDown() override {
    EXPECT_EQ(Log::ErrorCount(), 0);
    world.reset();
    SettingsStore::SetCurrent(nullptr);
  }
  GameObject* Make(const std::string& name) {
    auto p = db->FindPrefab(name);
    EXPECT_TRUE(p) << name;
    return p ? world->Instantiate(*p) : nullptr;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world->Frame(DT);
  }

  // Members are destroyed in reverse order, so the world goes before the database it points to,
  // and both go before the store.
  SettingsStore store{""};
  std::unique_ptr<AssetDatabase> db;
  std::unique_ptr<World> world;
};

TEST_F(WebRigAssetsTest, EverySkinPosesItsFingersForTheShot) {
  for (const char* skin : {"Classic", "Crimson", "Shadow", "Gold"}) {
    GameObject* left = Make(std::string("handL") + skin);
    GameObject* right = Make(std::string("handR") + skin);
    ASSERT_TRUE(left && right) << skin;
    HandSkin* l = left->GetComponent<HandSkin>();
    ASSERT_TRUE(l && l->GetHandAnimator() && l->GetWebStartPos()) << skin;
    ASSERT_TRUE(right->GetComponent<HandSkin>()) << skin;
    EXPECT_EQ(l->GetWebStartPos()->gameObject().name(), "webStart");

    Transform* middle = left->transform().Find("pose/palm/middle");
    Transform* index = left->transform().Find("pose/palm/index");
    ASSERT_TRUE(middle && index);
    Frames(2);
    // The angle of the whole rotation measures the curl whatever axis the finger bends on. An idle
    // curl of 20 degrees, say, would require more than 65 in the attack pose.
    const float idleCurl = glm::degrees(glm::angle(middle->localRotation()));
    l->GetHandAnimator()->SetBool("Idle", false);
    l->GetHandAnimator()->SetBool("Attack", true);
    // Twenty frames are a third of a second, time for the fingers to move from the idle pose to
    // the attack pose.
    Frames(20);
    EXPECT_GT(glm::degrees(glm::angle(middle->localRotation())), idleCurl + 45) << skin << ": middle folds";
    EXPECT_LT(glm::degrees(glm::angle(index->localRotation())), 5.0f) << skin << ": index points";
    world->Destroy(left);
    world->Destroy(right);
    Frames(1);
  }
}

TEST_F(WebRigAssetsTest, ThePlayerRigIsWired) {
  GameObject* rig = Make("playerRig");
  ASSERT_TRUE(rig);
  Player* player = rig->GetComponent<Player>();
  ASSERT_TRUE(player);
  EXPECT_TRUE(player->GetMovePath());
  EXPECT_TRUE(player->GetBulletTargetTransform());
  Hand* hand = rig->GetComponentInChildren<Hand>();
  ASSERT_TRUE(hand);
  ASSERT_TRUE(hand->leftHand() && hand->rightHand());
  EXPECT_EQ(hand->handAnimator(), hand->leftHand()->GetHandAnimator());
  EXPECT_TRUE(rig->transform().Find("body/head/Main Camera"));
  player->SetState(PlayerState::down);
  // Half a second for the arms' controller to arrive in Down; the arms have an animator of their
  // own under the camera, apart from those of the hand skins.
  Frames(30);
  auto* arms = rig->transform().Find("body/head/Main Camera/armsRig")->gameObject().GetComponent<Animator>();
  EXPECT_TRUE(arms->IsInState("Down"));
}

TEST_F(WebRigAssetsTest, TheShootingHandSitsLowLeftOnScreenPastTheNearPlane) {
  GameObject* rig = Make("playerRig");
  ASSERT_TRUE(rig);
  Frames(2);
  Camera* camera = Camera::Main(*world);
  ASSERT_TRUE(camera);
  Hand* hand = rig->GetComponentInChildren<Hand>();
  // Screen z is the depth in front of the camera, so it can be compared with the near plane; a web
  // point nearer than that would be clipped. y counts up from the bottom: on a screen 960 high the
  // limit is 384.
  const glm::vec3 web = camera->WorldToScreenPoint(hand->leftHand()->GetWebStartPos()->position());
  EXPECT_GT(web.z, camera->nearClipPlane());
  EXPECT_GT(web.x, 0.0f);
  EXPECT_LT(web.x, camera->pixelWidth() * 0.5f);
  EXPECT_GT(web.y, 0.0f);
  EXPECT_LT(web.y, camera->pixelHeight() * 0.4f);
  // The right hand stays at the other side, lower.
  const glm::vec3 right = camera->WorldToScreenPoint(hand->rightHand()->transform().position());
  EXPECT_GT(right.x, camera->pixelWidth() * 0.5f);
}

TEST_F(WebRigAssetsTest, TheRopeStartsSitOnTheLeftHandsWebPoint) {
  GameObject* rig = Make("playerRig");
  ASSERT_TRUE(rig);
  Hand* hand = rig->GetComponentInChildren<Hand>();
  const glm::vec3 web = hand->leftHand()->GetWebStartPos()->position();
  // Both ropes are checked, since a start placed off the web point would keep its offset when it
  // is moved there.
  for (const char* start : {"webLineStartPos", "missWebLineStartPos"}) {
    Transform* t = hand->transform().Find(start);
    ASSERT_TRUE(t) << start;
    // The skin manager moves the start onto the web point keeping its world position.
    EXPECT_LT(glm::distance(t->position(), web), 0.002f) << start;
  }
}

TEST_F(WebRigAssetsTest, ATouchOnTheHandHitsTheHandLayerWhereverTheRigGoes) {
  GameObject* rig = Make("playerRig");
  ASSERT_TRUE(rig);
  // Away from the origin, the ray can hit only if the hand's collider has followed the rig; the
  // frames give physics the chance to take up the new pose.
  rig->transform().SetPosition({3, 1.7f, -2});
  Frames(3);
  Camera* camera = Camera::Main(*world);
  Hand* hand = rig->GetComponentInChildren<Hand>();
  Transform* palm = hand->leftHand()->transform().Find("pose/palm/palmMesh");
  ASSERT_TRUE(palm);
  const glm::vec3 screen = camera->WorldToScreenPoint(palm->position());
  // Projecting the palm and turning that pixel back into a ray gives a line through the palm,
  // wherever the hand appears on screen.
  const Ray ray = camera->ScreenPointToRay(screen.x, screen.y);
  RaycastHit hit;
  auto* physics = world->GetSystem<PhysicsWorld>();
  EXPECT_TRUE(
      physics->Raycast(camera->transform().position(), ray.direction, hit, 10000, Layers::GetMask({"Hand"})));
  // The middle of the screen is not the hand.
  const Ray centre = camera->ScreenPointToRay(270, 480);
  // With the same mask as above, this fails only if a collider on the Hand layer reaches the
  // middle.
  EXPECT_FALSE(
      physics->Raycast(camera->transform().position(), centre.direction, hit, 10000, Layers::GetMask({"Hand"})));
}

TEST_F(WebRigAssetsTest, TheEffectsBuildWithBothPoolsAndTheRope) {
  GameObject* fx = Make("effects");
  ASSERT_TRUE(fx);
  EffectManager* manager = fx->GetComponent<EffectManager>();
  // Instantiating the template must already register the manager, before Initialize is called.
  ASSERT_EQ(EffectManager::instance(), manager);
  manager->Initialize();
  for (effectType t : {effectType::impact, effectType::impactSmall}) {
    manager->PlayEffect({0, 1, 3}, t);
    std::vector<ParticleEffect*> playing;
    fx->GetComponentsInChildren(playing);
    size_t n = 0;
    for (auto* p : playing) n += p->isPlaying();
    EXPECT_GE(n, 1u);
  }
  Transform& hand = world->CreateObject("hand")->transform();
  MissRope* rope = manager->PlayMissRope(hand, {0, 0, 10}, 0.45f, nullptr);
  ASSERT_TRUE(rope);
  // A rope needs two points to span a line.
  EXPECT_GE(rope->pointList().size(), 2u);
  EXPECT_EQ(rope->gameObject().layer(), Layers::NameToLayer("MissWeb"));
}

}  // namespace
}  // namespace wf
