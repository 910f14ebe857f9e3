// The stage's targets through their hubs: the live list shrinks as humans break (once each,
// however often a break is reported), the clear comes once after the last, and a prop held in
// a target's right hand drops when its holder breaks.
#include <gtest/gtest.h>

#include "bodies/Human.h"
#include "bodies/HumanChild.h"
#include "bodies/HumanHub.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "stages/GameStage.h"
#include "stages/StageTestSupport.h"

namespace wf {
namespace {

class StageTargetsTest : public test::StageWorldTest {
 protected:
  void SetUp() override {
    test::StageWorldTest::SetUp();
    world.AddSystem<PhysicsWorld>();
    // The smallest enemy: a body with a right hand.
    AddTemplate("TestHuman", R"({"components": [{"type": "Rigidbody", "isKinematic": true},
        {"type": "Human"}],
      "children": [{"name": "handR", "transform": {"position": [0.4, 1.2, 0]},
        "components": [{"type": "Rigidbody", "isKinematic": true},
          {"type": "HumanChild", "_parentHuman": "", "_partsType": "handR"}]}]})");
  }
  // A stage with n hubs and, when asked, a prop for target 0.
  GameStage* MakeStage(int n, bool prop = false, const std::string& stageFields = "") {
    std::string hubs, list;
    for (int i = 0; i < n; ++i) {
      std::string name = "Hub" + std::to_string(i);
      hubs += std::string(i ? "," : "") + R"({"name": ")" + name + R"(", "transform": {"position": [)" +
              std::to_string(i * 2) +
              R"(, 0, 3]}, "components": [{"type": "HumanHub", "_ListHuman": ["TestHuman"]}]})";
      list += std::string(i ? "," : "") + "\"" + name + "\"";
    }
    std::string children = "[" + hubs;
    std::string handy;
    if (prop) {
      children += R"(, {"name": "Prop", "transform": {"position": [0.1, 0.2, 0.3]},
          "components": [{"type": "Rigidbody", "isKinematic": true, "useGravity": false},
                         {"type": "HumanChild"}]})";
      handy = R"(, "_HumanHandyList": ["Prop"])";
    }
    children += "]";
    if (!stageFields.empty())
      children.insert(children.size() - 1,
                      R"(, {"name": "Frozen", "components": [{"type": "Rigidbody", "constraints": 56}]})");
    std::string name = "S" + std::to_string(n) + (prop ? "p" : "") + (stageFields.empty() ? "" : "c");
    AddTemplate(name, R"({"components": [{"type": "GameStage", "_targethumanhubList": [)" + list + "]" + handy +
                          stageFields + R"(}], "children": )" + children + "}");
    auto* stage = Build(name)->GetComponent<GameStage>();
    stage->SetOnClearCallBack([this] { ++clears; });
    stage->Initialize();
    return stage;
  }
  int clears = 0;
};

TEST_F(StageTargetsTest, BreakingTargetsShiftsTheListAndClearsOnceAfterTheLast) {
  GameStage* stage = MakeStage(2);
  ASSERT_EQ(stage->GetHumanNum(), 2);
  Human* first = stage->GetHuman(0);
  Human* second = stage->GetHuman(1);
  ASSERT_TRUE(first && second);
  EXPECT_NE(first, second);
  EXPECT_EQ(stage->GetHuman(2), nullptr);
  // Each hub hands its enemy the layer of its index.
  EXPECT_EQ(stage->targetHumanHubList()[1]->GetChildLayer(), 21);

  first->OnBreak();
  first->OnBreak();  // reported twice: removed once
  EXPECT_EQ(stage->GetHumanNum(), 1);
  EXPECT_EQ(stage->GetHuman(0), second);
  Frame(2);
  EXPECT_EQ(clears, 0);

  second->OnBreak();
  EXPECT_EQ(clears, 0);  // seen in the next frame update
  Frame();
  EXPECT_EQ(clears, 1);
  second->OnBreak();
  Frame(3);
  EXPECT_EQ(clears, 1);
}

TEST_F(StageTargetsTest, PropInTheRightHandDropsWhenItsHolderBreaks) {
  GameStage* stage = MakeStage(1, true);
  Human* holder = stage->GetHuman(0);
  ASSERT_TRUE(holder);
  HumanChild* hand = holder->GetParts(HumanParts::handR);
  ASSERT_TRUE(hand);
  GameObject* prop = world.Find("S1p/Hub0/TestHuman/handR/Prop");
  ASSERT_TRUE(prop);
  // In the hand, with the designer's offset applied in the hand's frame.
  EXPECT_EQ(prop->transform().parent(), &hand->transform());
  glm::vec3 local = prop->transform().localPosition();
  EXPECT_NEAR(local.x, 0.1f, 1e-5);
  EXPECT_NEAR(local.z, 0.3f, 1e-5);

  holder->OnBreak();
  EXPECT_EQ(prop->transform().parent(), &stage->transform());
  auto* body = prop->GetComponent<Rigidbody>();
  EXPECT_TRUE(body->useGravity());
  EXPECT_FALSE(body->isKinematic());
  Frame(3);
  EXPECT_EQ(prop->transform().parent(), &stage->transform());
}

TEST_F(StageTargetsTest, ConstraintTemplateIsCopiedToEveryTarget) {
  GameStage* stage = MakeStage(2, false, R"(, "_rafConstraints": "Frozen")");
  for (int i = 0; i < 2; ++i) EXPECT_EQ(stage->GetHuman(i)->GetRigidbody()->constraints(), 56) << i;
}

}  // namespace
}  // namespace wf
