// The shipped armed stages built as their stage manager builds them: the stage's start event
// wakes the enemies; a walker comes at the rig, a rider goes round on its cart, stops when it is
// knocked off and rides on once it has got up.
#include "EnemyTestSupport.h"

#include "enemies/HumanActiveActionHandler.h"
#include "enemies/HumanActiveActionPathMove.h"
#include "platform/paths/PathCart.h"
#include "stages/GameStage.h"

namespace wf::test {
namespace {

// Loads shipped stage prefabs and lets the frames run them. Load returns null when the prefab
// cannot be made or carries no GameStage; otherwise the stage is initialised and its humans can be
// fetched at once. The tests reach the hub and the cart by climbing parents from a human.
class StageActions : public EnemyWorld {
 protected:
  GameStage* Load(const std::string& name) {
    GameObject* o = world->Instantiate(*db->FindPrefab(name), glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
    auto* stage = o ? o->GetComponent<GameStage>() : nullptr;
    if (stage) stage->Initialize();
    return stage;
  }
};

TEST_F(StageActions, WalkersComeAtTheRig) {
  GameStage* stage = Load("Stage_E2");
  ASSERT_NE(stage, nullptr);
  Human* walker = stage->GetHuman(0);
  ASSERT_NE(walker, nullptr);
  Frames(2);
  auto* handler = walker->transform().parent()->gameObject().GetComponent<HumanActiveActionHandler>();
  ASSERT_NE(handler, nullptr);
  EXPECT_EQ(handler->State(), EndlessBattleHumanState::ActiveAction) << "woken by the stage's start";
  const glm::vec3 rig = player->transform().position();
  // Only x and z are compared, since the rig's height would blur the distance walked.
  const float before = glm::distance(glm::vec2(walker->transform().position().x, walker->transform().position().z),
                                     glm::vec2(rig.x, rig.z));
  Seconds(2.0f);
  const float after = glm::distance(glm::vec2(walker->transform().position().x, walker->transform().position().z),
                                    glm::vec2(rig.x, rig.z));
  // 2 s at 0.6 units/s is 1.2; a detour would close less than that, which makes this a check of
  // direction too.
  EXPECT_NEAR(before - after, 2.0f * 0.6f, 0.15f) << "at its walking speed, straight at the rig";
}

TEST_F(StageActions, ARiderStopsWhenKnockedOffAndRidesOnOnceItIsUp) {
  store.SetInt("is_Recovery", 1);
  GameStage* stage = Load("Stage_E3");
  ASSERT_NE(stage, nullptr);
  Human* rider = stage->GetHuman(0);
  ASSERT_NE(rider, nullptr);
  // Two levels up: the human's parent is its hub, and the hub sits on the cart.
  PathCart* cart = rider->transform().parent()->parent()->gameObject().GetComponent<PathCart>();
  ASSERT_NE(cart, nullptr);
  Seconds(1.0f);
  const float riding = cart->position();
  EXPECT_GT(riding, 0.5f) << "the cart runs";
  rider->GetParts(HumanParts::body)->OnCatch();
  rider->OnRelease();
  Frames(2);
  EXPECT_EQ(cart->speed(), 0.0f) << "knocked off: the cart waits";
  bool stood = false;
  rider->AddOnStand(nullptr, [&] { stood = true; });
  // Stops at the stand-up event, or after 6 s; is_Recovery must be on, as a knocked-down enemy
  // does not get up without it.
  for (int f = 0; f < 60 * 6 && !stood; ++f) Frames(1);
  ASSERT_TRUE(stood);
  ASSERT_FALSE(rider->IsDead());
  Seconds(1.5f);
  EXPECT_GT(cart->speed(), 0.0f);
  EXPECT_LT(glm::length(rider->transform().localPosition()), 0.05f) << "back on the cart";
  EXPECT_TRUE(rider->IsEnableAnimation());
}

}  // namespace
}  // namespace wf::test
