// Hand: the two actions (parameters and the turn of the left model), and swapping a model for a
// new skin at the old one's place.
#include <gtest/gtest.h>

#include "platform/anim/Animator.h"
#include "web/Hand.h"
#include "web/HandSkin.h"
#include "web/WebRigFixture.h"

namespace wf {
namespace {

// Sets up a Hand with two models and a two-state animator controller. The left model's animator is
// also the one the Hand drives, so an action shows both in that animator's parameters and in the
// turn of the left model.
class HandTest : public test::WebRigTest {
 protected:
  void SetUp() override {
    WebRigTest::SetUp();
    Write("anim/handA.json", R"({
      "parameters": {"Idle": true, "Attack": false},
      "defaultState": "Idle",
      "states": [{"name": "Idle"}, {"name": "Attack"}],
      "transitions": [{"from": "Idle", "to": "Attack", "conditions": {"Attack": true}},
                      {"from": "Attack", "to": "Idle", "conditions": {"Idle": true}}]
    })");
    for (const char* skin : {"SkinA_L", "SkinB_L", "SkinB_R"})
      Write(std::string("prefabs/") + skin + ".json", R"({
        "components": [{"type": "Animator", "controller": "handA"},
                       {"type": "HandSkin", "_handAnimator": "", "_webStartPos": "palm/web"}],
        "children": [{"name": "palm", "transform": {"position": [0, 0.1, 0.2]},
                      "children": [{"name": "web"}]}]
      })");
    // Both hands start from SkinA_L. The left one has a scale of its own, so a swap that lost it
    // would show.
    Write("prefabs/Hands.json", R"({
      "name": "Hands",
      "components": [{"type": "Hand", "_handAnimator": "arm/L", "_leftHand": "arm/L", "_rightHand": "arm/R"}],
      "children": [{"name": "arm", "children": [
        {"prefab": "SkinA_L", "name": "L", "transform": {"position": [-0.3, 0, 0.5], "rotation": [345.04, 175.04, 127.11], "scale": 0.8}},
        {"prefab": "SkinA_L", "name": "R", "transform": {"position": [0.3, 0, 0.5]}}
      ]}]
    })");
    Load();
    root = Make("Hands");
    hand = Find<Hand>(root);
    ASSERT_TRUE(hand);
  }

  GameObject* root = nullptr;
  Hand* hand = nullptr;
};

TEST_F(HandTest, AttackSetsItsParameterAndTurnsTheModelOverAShortTween) {
  Animator* animator = hand->handAnimator();
  hand->ChangeAction(HandAction::attack);
  EXPECT_EQ(hand->handAction(), HandAction::attack);
  EXPECT_TRUE(animator->GetBool("Attack"));
  EXPECT_FALSE(animator->GetBool("Idle"));
  const glm::quat target = Euler::ToQuat(Hand::ATTACK_ANGLES);
  // After three frames the turn is under way but not done, which rules out a jump to the target.
  // ROTATE_TIME more takes it past the end of the tween.
  Frames(3);
  EXPECT_GT(Angle(animator->transform().localRotation(), target), 0.5f) << "still turning";
  Seconds(Hand::ROTATE_TIME);
  EXPECT_LT(Angle(animator->transform().localRotation(), target), 0.05f);

  hand->ChangeAction(HandAction::idle);
  EXPECT_TRUE(animator->GetBool("Idle"));
  EXPECT_FALSE(animator->GetBool("Attack"));
  Seconds(0.2f);
  EXPECT_LT(Angle(animator->transform().localRotation(), Euler::ToQuat(Hand::IDLE_ANGLES)), 0.05f);
}

// The hand starts out idle, so asking for idle is a repeat. A real change to idle clears Attack,
// as the test above shows; finding the Attack set by hand still true means the call left the
// parameters alone.
TEST_F(HandTest, TheSameActionAgainChangesNothing) {
  Animator* animator = hand->handAnimator();
  animator->SetBool("Attack", true);  // a parameter the repeat must not clear
  const size_t tweensBefore = tweens->ActiveCount();
  hand->ChangeAction(HandAction::idle);
  EXPECT_TRUE(animator->GetBool("Attack"));
  EXPECT_EQ(tweens->ActiveCount(), tweensBefore) << "no turn starts";
}

TEST_F(HandTest, ANewSkinTakesTheOldModelsPlaceAndNameAndKeepsTheAction) {
  hand->ChangeAction(HandAction::attack);
  Seconds(0.2f);
  HandSkin* oldLeft = hand->leftHand();
  // The pose is copied by value before the swap, because the old model, and oldT with it, is gone
  // after the next frame.
  Transform& oldT = oldLeft->transform();
  Transform* parent = oldT.parent();
  const glm::vec3 pos = oldT.localPosition(), scale = oldT.localScale();
  const glm::quat rot = oldT.localRotation();

  HandSkin* left = hand->SetLeftHandSkin(*db->FindPrefab("SkinB_L"));
  HandSkin* right = hand->SetRightHandSkin(*db->FindPrefab("SkinB_R"));
  ASSERT_TRUE(left && right);
  EXPECT_EQ(hand->leftHand(), left);
  EXPECT_EQ(hand->rightHand(), right);
  EXPECT_EQ(left->gameObject().name(), "hand_L");
  EXPECT_EQ(right->gameObject().name(), "hand_R");
  EXPECT_EQ(left->transform().parent(), parent);
  EXPECT_NEAR(glm::distance(left->transform().localPosition(), pos), 0, 1e-5f);
  EXPECT_NEAR(glm::distance(left->transform().localScale(), scale), 0, 1e-5f);
  EXPECT_LT(Angle(left->transform().localRotation(), rot), 0.05f);
  EXPECT_EQ(right->transform().localPosition(), glm::vec3(0.3f, 0, 0.5f));

  // After a swap the action and the parameters differ: handAction() still says attack, while the
  // new animator has Idle true and Attack false.
  EXPECT_EQ(hand->handAnimator(), left->GetHandAnimator()) << "the left model's controller drives the hand";
  EXPECT_EQ(hand->handAction(), HandAction::attack);
  EXPECT_TRUE(hand->handAnimator()->GetBool("Idle")) << "the new controller starts from its defaults";
  EXPECT_FALSE(hand->handAnimator()->GetBool("Attack"));

  // The removal has two steps: the old model is switched off within the call and destroyed during
  // the next frame, so oldLeft may be followed here but not after Frames(1). The two skins counted
  // below are the new pair.
  EXPECT_FALSE(oldLeft->gameObject().activeSelf()) << "hidden at once";
  Frames(1);
  std::vector<HandSkin*> skins;
  world->FindComponents(skins, true);
  EXPECT_EQ(skins.size(), 2u) << "the old models are gone";
}

}  // namespace
}  // namespace wf
