// Player: cart speed by state and the dash ramp, the look target's parenting and memory, the
// reset after an undo, and the knock-down sequence with its effect, shake and timing.
#include <gtest/gtest.h>

#include "feedback/EffectManager.h"
#include "platform/anim/Animator.h"
#include "platform/paths/PathCart.h"
#include "platform/physics/LayerTable.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraRig.h"
#include "platform/render/ParticleEffect.h"
#include "web/Player.h"
#include "web/WebRigFixture.h"

namespace wf {
namespace {

// Builds a small rig from JSON in a scratch folder, then drives the Player component through its
// public calls and reads the outcome from its neighbours: cart speed, animator bools, the look
// target's parent and the camera rig. Set-up has to keep its order: the base makes the folder, the
// templates are written, Load reads them, and only then can Make build the rig. State changes are
// checked at once, while the dash ramp and the fall need frames to be stepped.
class PlayerTest : public test::WebRigTest {
 protected:
  void SetUp() override {
    WebRigTest::SetUp();
    Write("anim/rigHand.json", R"({
      "parameters": {"Idle": false, "Down": false},
      "defaultState": "Idle",
      "states": [{"name": "Idle"}, {"name": "Down"}]
    })");
    // The expected numbers of the tests come from here: base speed 4, Look at (0, 1.5, 3) and Body
    // at (0, -1.8, 0). Changing one means changing the assertions that use it.
    Write("prefabs/Rig.json", R"({
      "name": "Rig",
      "components": [
        {"type": "PathCart"},
        {"type": "CameraImpulseSource"},
        {"type": "Player", "_pathCart": "", "_baseSpeed": 4, "_lookAtTransform": "Look",
         "_playerBody": "Body", "_handAnimator": "Body/Arm", "_bulletTargetPos": "Body/Gun",
         "_impulseSource": ""}
      ],
      "children": [
        {"name": "Look", "transform": {"position": [0, 1.5, 3]}},
        {"name": "Body", "transform": {"position": [0, -1.8, 0]}, "children": [
          {"name": "Arm", "components": [{"type": "Animator", "controller": "rigHand"}]},
          {"name": "Gun"}
        ]},
        {"name": "Main Camera", "components": [{"type": "Camera"}, {"type": "CameraRig"}]}
      ]
    })");
    Write("prefabs/Fx.json", R"({
      "name": "Fx",
      "components": [{"type": "EffectManager", "_listEffecs": ["impact"]}],
      "children": [{"name": "impact", "components": [{"type": "Effects", "_listEffect": ["impact/a"]}],
                    "children": [{"name": "a", "components": [{"type": "ParticleEffect"}]}]}]
    })");
    Load();
    rig = Make("Rig");
    player = Find<Player>(rig);
    cart = Find<PathCart>(rig);
    animator = Find<Animator>(rig, "Body/Arm");
    ASSERT_TRUE(player && cart && animator);
    // The camera has to face Look for the fall direction, and this link must be renewed when the
    // look target is rebuilt.
    Find<CameraRig>(rig, "Main Camera")->SetLookAtTransform(rig->transform().Find("Look"));
  }

  GameObject* rig = nullptr;
  Player* player = nullptr;
  PathCart* cart = nullptr;
  Animator* animator = nullptr;
};

// The rows form one run, each starting from the state the row above left. No frame is stepped, so
// the dash factor can't ramp: SetState takes the speed from the old factor, then sets the factor
// to 1.05, which gives 4 * 1.05 = 4.2 for dash.
TEST_F(PlayerTest, CartSpeedFollowsEachStateChange) {
  struct Step {
    PlayerState state;
    float speed;
    bool isDash;
  } steps[] = {
      {PlayerState::move, 4, false},
      {PlayerState::battle, 4 / 4.5f, false},
      {PlayerState::down, 4 / 4.5f, false},  // down leaves the speed alone
      {PlayerState::battleStop, 0, false},
      {PlayerState::dash, 4 * 1.05f, true},  // the factor left by the previous change
      {PlayerState::stop, 0, true},
      {PlayerState::move, 4, false},
  };
  PlayerState before = player->State();
  for (auto& s : steps) {
    player->SetState(s.state);
    EXPECT_FLOAT_EQ(cart->speed(), s.speed) << static_cast<int>(s.state);
    EXPECT_EQ(player->isDash(), s.isDash) << static_cast<int>(s.state);
    EXPECT_EQ(player->beforeState(), before);
    EXPECT_FLOAT_EQ(player->dashSpd(), 1.05f);
    before = s.state;
  }
}

TEST_F(PlayerTest, AnimationParametersFollowTheState) {
  player->SetState(PlayerState::down);
  EXPECT_TRUE(animator->GetBool("Down"));
  EXPECT_FALSE(animator->GetBool("Idle"));
  EXPECT_TRUE(animator->IsInState("Down"));
  player->SetState(PlayerState::move);
  EXPECT_FALSE(animator->GetBool("Down"));
  EXPECT_TRUE(animator->GetBool("Idle"));
  EXPECT_TRUE(animator->IsInState("Base Layer.Idle"));
}

TEST_F(PlayerTest, DashRampsEachPhysicsStepThenJumpsToTwoAndAHalf) {
  auto* physics = world->GetSystem<PhysicsWorld>();
  player->SetState(PlayerState::dash);
  EXPECT_FLOAT_EQ(cart->speed(), 4.0f) << "the first step rides at the factor of creation";
  std::vector<float> factors;
  for (int i = 0; i < 40; ++i) {
    // A frame need not contain a physics step, so a factor is recorded only when the count moved.
    uint64_t steps = physics->stepCount();
    world->Frame(0.02f);
    if (physics->stepCount() != steps) factors.push_back(cart->speed() / 4.0f);
  }
  // Guards the indexing below and makes the run long enough: from 1.05 at 0.05 a step, 2.30 comes
  // at step 25, leaving later readings for the jump to 2.5.
  ASSERT_GE(factors.size(), 30u);
  EXPECT_NEAR(factors[0], 1.10f, 1e-4f);
  EXPECT_NEAR(factors[1], 1.15f, 1e-4f);
  // The small margin absorbs rounding from repeated adding; a value such as 2.35 would mean that
  // the ramp ran on past the point of the jump.
  for (float f : factors) EXPECT_TRUE(f <= 2.3001f || f == 2.5f) << f;
  EXPECT_FLOAT_EQ(factors.back(), 2.5f);

  // The same state again changes nothing, not even the factor.
  const float speed = cart->speed(), factor = player->dashSpd();
  // A real change would put the factor back to 1.05, so the unchanged 2.5 shows that the repeat
  // was ignored.
  player->SetState(PlayerState::dash);
  EXPECT_FLOAT_EQ(player->dashSpd(), factor);
  EXPECT_FLOAT_EQ(cart->speed(), speed);
}

TEST_F(PlayerTest, LookTargetRemembersTheParentBeforeAnEnemy) {
  Transform& rigT = rig->transform();
  Transform* look = player->GetLookAtTransform();
  Transform& head = world->CreateObject("Head")->transform();
  head.SetPosition({5, 2, 8});
  Transform& stagePoint = world->CreateObject("StageLook")->transform();

  player->SetLookAtTarget(&head, true);
  EXPECT_EQ(look->parent(), &head);
  EXPECT_EQ(look->localPosition(), glm::vec3(0.0f));
  EXPECT_TRUE(player->IsEnemyLook());
  EXPECT_EQ(player->beforeLookAtTransform(), &rigT);

  // While looking at an enemy the remembered parent is not overwritten.
  player->SetLookAtTarget(&stagePoint, false);
  EXPECT_EQ(look->parent(), &stagePoint);
  EXPECT_FALSE(player->IsEnemyLook());
  // Had head been stored here, a later return to the remembered parent would lead back to the
  // enemy.
  EXPECT_EQ(player->beforeLookAtTransform(), &rigT);

  // No target: back on the rig at its first local position, never an enemy look.
  player->SetLookAtTarget(nullptr, true);
  EXPECT_EQ(look->parent(), &rigT);
  EXPECT_EQ(look->localPosition(), glm::vec3(0, 1.5f, 3));
  EXPECT_FALSE(player->IsEnemyLook());
  EXPECT_EQ(player->beforeLookAtTransform(), &stagePoint);

  player->SetBeforeLookAtTarget();
  EXPECT_EQ(look->parent(), &stagePoint);
  EXPECT_EQ(look->localPosition(), glm::vec3(0, 1.5f, 3)) << "the local position stays";
}

TEST_F(PlayerTest, ALookTargetThatWentWithItsEnemyIsMadeAgain) {
  GameObject* enemy = world->CreateObject("Enemy");
  player->SetLookAtTarget(&enemy->transform(), true);
  world->Destroy(enemy);
  Frames(1);
  player->SetLookAtTarget(nullptr, false);
  Transform* look = player->GetLookAtTransform();
  ASSERT_TRUE(look);
  // The template's object was called Look, so this name proves that a new one was made; it needs
  // its parent, local position and camera link again.
  EXPECT_EQ(look->gameObject().name(), "CameraFollowPos");
  EXPECT_EQ(look->parent(), &rig->transform());
  EXPECT_EQ(look->localPosition(), glm::vec3(0, 1.5f, 3));
  EXPECT_EQ(Find<CameraRig>(rig, "Main Camera")->lookAtTransform(), look);
}

// The count is the stored base plus 3, with an unset key read as 1: 1 + 3 = 4, 2 + 3 = 5, 0 + 3 =
// 3. A stored 0 is thus kept apart from no value.
TEST_F(PlayerTest, ResetRefillsWebsFromTheStoredBase) {
  struct Case {
    int stored;  // -1: unset
    int webs;
  } cases[] = {{-1, 4}, {2, 5}, {0, 3}};
  for (auto& c : cases) {
    if (c.stored < 0)
      store.DeleteKey("levelWebNum");
    else
      store.SetInt("levelWebNum", c.stored);
    player->SetState(PlayerState::move);
    player->Reset();
    EXPECT_EQ(player->WebNum(), c.webs) << c.stored;
    EXPECT_EQ(player->State(), PlayerState::stop);
    EXPECT_FLOAT_EQ(cart->speed(), 0);
  }
}

TEST_F(PlayerTest, DownPlaysImpactShakesFallsThenCallsBack) {
  GameObject* fx = Make("Fx");
  auto* effect = Find<ParticleEffect>(fx, "impact/a");
  EffectManager::instance()->Initialize();
  auto* camRig = Find<CameraRig>(rig, "Main Camera");
  Frames(1);

  // The fall goes back along the camera's view, which the rig aims at the look target.
  const glm::vec3 c = Camera::Main(*world)->transform().forward();
  // The view has to rise clearly, or the y check below couldn't tell a fall along the view from a
  // level one. Aimed straight from the origin at (0, 1.5, 3), c is about (0, 0.447, 0.894).
  ASSERT_GT(c.y, 0.1f);
  int calls = 0;
  player->Down([&] { ++calls; });
  EXPECT_TRUE(player->isDown());
  EXPECT_FALSE(cart->enabled());
  EXPECT_TRUE(effect->isPlaying());
  EXPECT_NEAR(glm::distance(effect->transform().position(), glm::vec3(0.11f, -0.46f, 0.508f)), 0, 1e-4f);

  Frames(3);
  EXPECT_GT(glm::length(camRig->shakeOffset()), 0.0f) << "the impulse shakes the camera";
  EXPECT_NE(player->State(), PlayerState::down) << "the fall waits for the body shake";

  // 0.03 + 0.24 + 0.27 s of shake and wait, then the fall; 0.2 + 1 + 0.1 s later the callback.
  Seconds(0.55f);
  EXPECT_EQ(player->State(), PlayerState::down);
  EXPECT_TRUE(animator->GetBool("Down"));
  // About 0.60 s have passed since Down: the fall began at 0.54 s and the callback is due near
  // 1.84 s, which the next 1.4 s go beyond.
  EXPECT_EQ(calls, 0);
  Seconds(1.4f);
  EXPECT_EQ(calls, 1);
  const glm::vec3 p = rig->transform().position();
  EXPECT_NEAR(p.x, -1.8f * c.x, 1e-3f);
  EXPECT_NEAR(p.z, -1.8f * c.z, 1e-3f);
  // On top of the fall along the view, the rig drops by 1.8 and ends 0.1 above that; with c.y at
  // 0.447 the height is about -0.805 - 1.8 + 0.1 = -2.505.
  EXPECT_NEAR(p.y, -1.8f * c.y - 1.8f + 0.1f, 1e-3f);
  EXPECT_NEAR(glm::distance(player->GetLookAtTransform()->localPosition(), glm::vec3(0, 10, 1)), 0, 1e-3f);

  // Waiting or not, the cart stays off while down; the reset stands the rig up again.
  player->SetIsEnemyAttackWait(false);
  EXPECT_FALSE(cart->enabled());
  player->Reset();
  EXPECT_TRUE(cart->enabled());
  EXPECT_EQ(Find<Transform>(rig, "Body")->localPosition(), glm::vec3(0, -1.8f, 0));
  player->SetIsEnemyAttackWait(true);
  EXPECT_FALSE(cart->enabled());
  player->SetIsEnemyAttackWait(false);
  EXPECT_TRUE(cart->enabled()) << "a cancelled attack after a reset leaves the cart running";
}

}  // namespace
}  // namespace wf
