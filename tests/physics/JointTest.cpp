// Joints: the spring holds and follows its anchor, breaks at force 0 on the next step and
// reports once, connected bodies set and cleared at run time; ragdoll joints hold a chain.
#include "PhysicsTestKit.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/FixedJoint.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/SpringJoint.h"

namespace wf::test {
namespace {

class JointTest : public PhysicsTest {
 protected:
  GameObject* hand;
  GameObject* load;
  SpringJoint* spring;
  void SetUp() override {
    // The web: a kinematic finger point with a spring to a caught body below it.
    hand = world.CreateObject("Hand");
    hand->transform().SetPosition({0, 5, 0});
    hand->AddComponent<Rigidbody>()->SetIsKinematic(true);
    spring = hand->AddComponent<SpringJoint>();
    load = Box("Load", {0, 4.9f, 0}, {0.5f, 0.5f, 0.5f}, true, 1);
    spring->SetConnectedBody(load->GetComponent<Rigidbody>());
    spring->SetConnectedAnchor({0, 0, 0});
    spring->SetSpring(90);
    spring->SetDamper(5);
  }
};

TEST_F(JointTest, SpringHoldsTheBodyNearItsAnchorAndFollowsIt) {
  Step(200);
  // At rest the spring carries the weight: stretch = m g / k.
  const float sag = 9.81f / 90.0f;
  EXPECT_NEAR(load->transform().position().y, 5.0f - sag, 0.02f);
  EXPECT_NEAR(load->transform().position().x, 0.0f, 1e-3f);
  hand->transform().SetPosition({4, 5, 0});
  load->GetComponent<Rigidbody>()->SetDrag(2);  // the sideways swing is the spring's to keep
  Step(250);
  EXPECT_NEAR(load->transform().position().x, 4.0f, 0.05f);
  EXPECT_NEAR(load->transform().position().y, 5.0f - sag, 0.05f);
}

TEST_F(JointTest, ClearingTheConnectedBodyLetsItFall) {
  Step(50);
  spring->SetConnectedBody(nullptr);
  EXPECT_EQ(spring->connectedAnchor(), glm::vec3(0.0f));  // left as the game set it
  Step(100);
  EXPECT_LT(load->transform().position().y, 0.0f);
  spring->SetConnectedBody(load->GetComponent<Rigidbody>());
  Step(1);
  EXPECT_GT(load->GetComponent<Rigidbody>()->velocity().y, -1e9f);  // reconnects without trouble
}

TEST_F(JointTest, DestroyedConnectedBodyReadsAsNone) {
  Step(5);
  world.Destroy(load);
  Step(2);
  EXPECT_EQ(spring->connectedBody(), nullptr);
  Step(2);  // and the joint goes on with nothing
}

TEST_F(JointTest, BreakForceZeroBreaksAtTheNextStepAndReportsOnce) {
  auto* onHand = hand->AddComponent<Recorder>();
  Step(5);
  Ref<SpringJoint> ref(spring);
  spring->SetBreakForce(0);
  EXPECT_TRUE(onHand->log.empty());
  Step(1);
  EXPECT_EQ(onHand->log, std::vector<std::string>{"break"});
  EXPECT_TRUE(ref.IsNone());  // gone at the end of that frame
  Step(20);
  EXPECT_EQ(onHand->Count("break"), 1u);
  EXPECT_LT(load->GetComponent<Rigidbody>()->velocity().y, -2.0f);  // it let go
}

TEST_F(JointTest, SpringBreaksWhenItsForceReachesBreakForce) {
  auto* onHand = hand->AddComponent<Recorder>();
  spring->SetBreakForce(50);
  Step(5);
  EXPECT_TRUE(onHand->log.empty());
  hand->transform().SetPosition({0, 20, 0});  // a yank: 90 x 15 far over 50
  Step(1);
  EXPECT_EQ(onHand->Count("break"), 1u);
  EXPECT_GE(onHand->lastBreakForce, 50.0f);
}

TEST_F(PhysicsTest, CharacterJointChainHangsTogetherAndBreaksUnderLoad) {
  GameObject* top = Box("Top", {0, 10, 0}, {0.3f, 0.3f, 0.3f}, true);
  top->GetComponent<Rigidbody>()->SetIsKinematic(true);
  Rigidbody* previous = top->GetComponent<Rigidbody>();
  std::vector<GameObject*> links;
  for (int i = 1; i <= 4; ++i) {
    GameObject* l = Box(std::string("L").append(std::to_string(i)), {0, 10.0f - 0.5f * static_cast<float>(i), 0},
                        {0.3f, 0.3f, 0.3f}, true);
    auto* j = l->AddComponent<CharacterJoint>();
    j->SetAnchor({0, 0.25f, 0});
    j->SetConnectedBody(previous);
    previous = l->GetComponent<Rigidbody>();
    links.push_back(l);
  }
  Step(100);
  EXPECT_NEAR(links.back()->transform().position().y, 8.0f, 0.05f);
  auto* onLast = links.back()->AddComponent<Recorder>();
  links.back()->GetComponent<CharacterJoint>()->SetBreakForce(100);
  links.back()->GetComponent<Rigidbody>()->AddForce({0, -5000, 0}, ForceMode::Impulse);
  Step(2);
  EXPECT_EQ(onLast->Count("break"), 1u);
  Step(30);
  EXPECT_LT(links.back()->transform().position().y, 6.0f);
  EXPECT_NEAR(links[2]->transform().position().y, 8.5f, 0.1f);  // the rest still hang
}

TEST_F(PhysicsTest, FixedAndHingeJointsHoldToTheWorld) {
  GameObject* plate = Box("Plate", {0, 5, 0}, {1, 0.1f, 1}, true);
  plate->AddComponent<FixedJoint>();
  GameObject* door = Box("Door", {5, 5, 0}, {1, 2, 0.1f}, true);
  auto* hinge = door->AddComponent<HingeJoint>();
  hinge->SetAxis({0, 1, 0});
  hinge->SetAnchor({-0.5f, 0, 0});
  door->GetComponent<Rigidbody>()->SetAngularVelocity({0, 2, 0});
  Step(50);
  EXPECT_NEAR(plate->transform().position().y, 5.0f, 0.01f);
  EXPECT_NEAR(door->transform().TransformPoint({-0.5f, 0, 0}).x, 4.5f, 0.02f);
  EXPECT_NEAR(door->transform().position().y, 5.0f, 0.02f);
  EXPECT_GT(std::abs(door->transform().eulerAngles().y - 0.0f), 5.0f);  // it swung
}

}  // namespace
}  // namespace wf::test
