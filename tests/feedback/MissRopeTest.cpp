// MissRope: the launch velocities from root to tip, the root held at the hand until the rope
// lets go, the 7 s lifetime, and the timers dying with the rope.
#include <gtest/gtest.h>

#include "feedback/MissRope.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/RopeRenderer.h"
#include "web/WebRigFixture.h"

namespace wf {
namespace {

// Throws a five-point rope from a hand at (0, 1, 0) and follows it through launch, hold, release
// and removal. SetUp only places the rope and aims it along +x. Each test calls MissRope's own
// SetUp, which launches the points and starts the two timers, and then moves time forward to
// either side of a limit.
class MissRopeTest : public test::WebRigTest {
 protected:
  void SetUp() override {
    WebRigTest::SetUp();
    Write("materials.json", R"({"Web": {"color": [250, 250, 250, 255], "lit": false}})");
    Write("prefabs/Rope.json", R"({
      "layer": 18,
      "components": [{"type": "SimulatedRope", "pointCount": 5, "segmentLength": 0.2},
                     {"type": "RopeRenderer"},
                     {"type": "MissRope", "_rope": "", "_material": ""}]
    })");
    Load();
    // Without gravity the launch velocities can be compared with plain vectors along x.
    world->GetSystem<PhysicsWorld>()->SetGravity({0, 0, 0});
    hand = &world->CreateObject("hand")->transform();
    hand->SetPosition({0, 1, 0});
    GameObject* obj = Make("Rope");
    obj->transform().SetPosition(hand->position());
    obj->transform().LookAt(hand->position() + glm::vec3(1, 0, 0));
    rope = Find<MissRope>(obj);
    ASSERT_TRUE(rope);
  }

  Transform* hand = nullptr;
  MissRope* rope = nullptr;
};

TEST_F(MissRopeTest, PointsLaunchFromRestAtTheRootToFullSpeedAtTheTip) {
  auto web = db->Find<Material>("Web");
  rope->SetUp(*hand, 0.45f, std::const_pointer_cast<Material>(web));
  ASSERT_EQ(rope->pointList().size(), 5u) << "the simulated rope's bodies";
  for (size_t i = 0; i < 5; ++i) {
    const glm::vec3 v = rope->pointList()[i]->velocity();
    // Speed grows by 2.5 per point: 0, 2.5, 5, 7.5 and 10 from root to tip.
    EXPECT_NEAR(glm::distance(v, glm::vec3(2.5f * static_cast<float>(i), 0, 0)), 0, 1e-4f) << i;
  }
  EXPECT_EQ(rope->GetComponent<RopeRenderer>()->sharedMaterial().get(), web.get());
  // One timer lets go of the hand, the other destroys the rope.
  EXPECT_EQ(rope->tweenList().size(), 2u);
}

TEST_F(MissRopeTest, TheRootStaysAtTheHandUntilTheRopeLetsGo) {
  rope->SetUp(*hand, 0.45f, nullptr);
  Seconds(0.2f);
  // Only 0.2 s of the 0.45 s hold have passed, so the root must follow this move within one frame.
  hand->SetPosition({0, 1.5f, 0.5f});
  Frames(1);
  EXPECT_FALSE(rope->away());
  EXPECT_NEAR(glm::distance(rope->transform().position(), hand->position()), 0, 1e-5f);
  EXPECT_NEAR(glm::distance(rope->pointList()[0]->transform().position(), hand->position()), 0, 1e-5f);

  // Brings the total past 0.5 s, beyond the 0.45 s release.
  Seconds(0.3f);
  EXPECT_TRUE(rope->away());
  hand->SetPosition({0, 3, 0});
  Seconds(0.1f);
  EXPECT_GT(glm::distance(rope->pointList()[0]->transform().position(), hand->position()), 1.0f)
      << "let go of the hand";
  // The root was launched at rest, so this speed can only have come to it later.
  EXPECT_GT(rope->pointList()[0]->velocity().x, 5.0f) << "the whole rope flies on";
}

TEST_F(MissRopeTest, TheRopeIsGoneAfterSevenSeconds) {
  Ref<GameObject> obj(&rope->gameObject());
  rope->SetUp(*hand, 0.45f, nullptr);
  // 6.9 s and then 7.1 s lie on either side of the 7 s lifetime.
  Seconds(6.9f);
  EXPECT_TRUE(obj);
  Seconds(0.2f);
  EXPECT_FALSE(obj);
}

TEST_F(MissRopeTest, DisablingKillsBothTimers) {
  rope->SetUp(*hand, 0.45f, nullptr);
  // The count covers the whole tween system, so the test compares the difference of two.
  const size_t before = tweens->ActiveCount();
  rope->SetEnabled(false);
  EXPECT_TRUE(rope->tweenList().empty());
  EXPECT_EQ(tweens->ActiveCount() + 2, before);
  // Waits past 0.45 s and then past 7 s, when the killed timers would have fired.
  Seconds(0.5f);
  EXPECT_FALSE(rope->away()) << "the let-go call never ran";
  Seconds(7);
  EXPECT_TRUE(rope->gameObject().activeInHierarchy()) << "nor the destroy";
}

}  // namespace
}  // namespace wf
