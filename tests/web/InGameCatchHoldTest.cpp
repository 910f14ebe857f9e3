// The web shot and catch, the hold depth, the fling watch and the release, driven through the
// pointer on a small in-game world.
#include <gtest/gtest.h>

#include "platform/log/Log.h"
#include "platform/physics/Rope.h"
#include "platform/physics/SpringJoint.h"
#include "web/InGameTestScene.h"

namespace wf::test {
namespace {

// Gives each test its own in-game world, already stepped into the main state. The usual course is
// to place a box, run one frame and press on it, then to read the controller for the catch, the
// rope and the swipe total, the box for what it was told, and the audio for the sounds played.
class InGameCatchHoldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scene.Initialize();
    scene.Frames(1);  // startWait -> main
  }
  InGameScene scene;
};

TEST_F(InGameCatchHoldTest, ACatchInTheTouchsFirstFrameMarksTheTapTarget) {
  CountingCatchable* box = scene.AddBox(3);
  scene.Frames(1);
  scene.PressFrame(InGameScene::CX, InGameScene::CY);
  ASSERT_TRUE(scene.igm->IsCatch());
  EXPECT_TRUE(scene.igm->IsTapTarget());
  EXPECT_EQ(scene.igm->CurrentCatchObj(), box);
  EXPECT_EQ(box->catches, 1);
  EXPECT_EQ(scene.PlayCount("testShot"), 1);
  EXPECT_EQ(scene.PlayCount("testCatch"), 1);
  // The rope shows in its own colour while holding.
  EXPECT_EQ(scene.igm->WebRopeMaterial()->color(), Color(1, 0, 0, 1));
}

// The press on empty space starts a tap without a catch. The finger stays down and the web catches
// when it reaches the box, but the first frame of the touch is over by then, so the box does not
// become the tap target.
TEST_F(InGameCatchHoldTest, ACatchAfterTheFingerSlidOntoTheBodyIsNoTapTarget) {
  scene.AddBox(3);
  scene.Frames(1);
  scene.PressFrame(40, 900);  // empty space
  ASSERT_FALSE(scene.igm->IsCatch());
  ASSERT_TRUE(scene.igm->IsTap());
  scene.Frames(2);
  scene.Move(InGameScene::CX, InGameScene::CY);
  scene.Frames(1);
  ASSERT_TRUE(scene.igm->IsCatch());
  EXPECT_FALSE(scene.igm->IsTapTarget());
}

// Each case needs a fresh scene, so this test does without the fixture and repeats its start-up.
// AddBox gets the face depth plus 0.25 to put the front face where the case wants it. A face at 2
// is caught at depth 2, one frame later the hold depth is 3 + DT, and 61 frames after that it
// rests at 4. A face at 10 is already beyond 4 and stays put.
TEST(InGameHoldDepthTest, HoldDepthStepsOutToFourUnitsAndFarCatchesStay) {
  struct Case {
    float faceDepth;  // distance from the camera to the box's front face
    float nextFrame;  // the depth one frame after the catch
    float afterSecond;
  };
  const Case cases[] = {
      {2.0f, 3.0f + InGameScene::DT, 4.0f},
      {10.0f, 10.0f, 10.0f},
  };
  for (const Case& c : cases) {
    InGameScene s;
    s.Initialize();
    s.Frames(1);
    s.AddBox(c.faceDepth + 0.25f);
    s.Frames(1);
    s.PressFrame(InGameScene::CX, InGameScene::CY);
    ASSERT_TRUE(s.igm->IsCatch()) << c.faceDepth;
    EXPECT_NEAR(s.igm->SpringPosZ(), c.faceDepth, 1e-3f);
    s.Frames(1);
    EXPECT_NEAR(s.igm->SpringPosZ(), c.nextFrame, 1e-3f) << c.faceDepth;
    s.Frames(61);
    EXPECT_FLOAT_EQ(s.igm->SpringPosZ(), c.afterSecond) << c.faceDepth;
  }
}

// Below mass 10 the spring is a flat 90, so 9.9 gives 90 and not 445.5. From 10 on it is 45 times
// the mass: 10 gives 450 and 20 gives 900.
TEST(InGameSpringTest, SpringStrengthIsFortyFiveTimesMassFromTenOn) {
  const std::pair<float, float> cases[] = {{2, 90}, {9.9f, 90}, {10, 450}, {20, 900}};
  for (auto [mass, spring] : cases) {
    InGameScene s;
    s.Initialize();
    s.Frames(1);
    s.AddBox(4, mass);
    s.Frames(1);
    s.PressFrame(InGameScene::CX, InGameScene::CY);
    ASSERT_TRUE(s.igm->IsCatch()) << mass;
    EXPECT_FLOAT_EQ(s.igm->Springjoint()->spring(), spring) << mass;
  }
}

TEST_F(InGameCatchHoldTest, SlowSwipesNeverFling) {
  CountingCatchable* box = scene.AddBox(3);
  scene.Frames(1);
  // The finger moves at 0.8 of the fast-swipe limit in each frame. The check for a positive step
  // keeps the test from passing with a finger that does not move. The total must be 0 in all 100
  // frames, so slow travel does not add up however long it lasts.
  const float step = scene.igm->FastSwipeSpeed() * 0.8f;
  ASSERT_GT(step, 0);
  float x = InGameScene::CX;
  scene.PressFrame(x, InGameScene::CY);
  ASSERT_TRUE(scene.igm->IsCatch());
  for (int i = 0; i < 100; ++i) {
    x += step;
    scene.Move(x, InGameScene::CY);
    scene.Frames(1);
    ASSERT_FALSE(box->IsFastSwiped()) << "frame " << i;
    ASSERT_EQ(scene.igm->CurrentTotalFastSwipeAway(), 0) << "frame " << i;
  }
  EXPECT_EQ(scene.PlayCount("testWind"), 0);
}

// Held against something (its position frozen), the body stays slow while the fast travel adds
// up; it is flung in the first frame it moves fast enough, and that run plays no wind.
TEST_F(InGameCatchHoldTest, AFastSwipeOnAStuckBodyFlingsInTheFirstFastFrameWithoutWind) {
  CountingCatchable* box = scene.AddBox(3);
  Rigidbody* body = box->GetRigidbody();
  scene.Frames(1);
  scene.PressFrame(InGameScene::CX, InGameScene::CY);
  ASSERT_TRUE(scene.igm->IsCatch());
  body = box->gameObject().GetComponent<Rigidbody>();
  body->SetConstraints(2 | 4 | 8);

  const float step = scene.igm->FastSwipeSpeed() * 3;
  float x = InGameScene::CX, dir = 1;
  // Turns round before the finger would pass x = 20 or 520, so the swipe can go on for as many
  // frames as the loops ask while each step stays three times the limit.
  auto swipe = [&] {
    if (x + step * dir > 520 || x + step * dir < 20) dir = -dir;
    x += step * dir;
    scene.Move(x, InGameScene::CY);
    scene.Frames(1);
  };
  for (int i = 0; i < 20; ++i) {
    swipe();
    ASSERT_FALSE(box->IsFastSwiped()) << "a stuck body is never flung";
  }
  // The travel has reached its threshold by now, so what holds the fling back is the body's speed
  // alone.
  ASSERT_GE(scene.igm->CurrentTotalFastSwipeAway(), scene.igm->FastSwipeAway());

  // Once free, the body can pick up speed. The check in the loop works both ways in every frame:
  // below FastCatchObjSpd the body must not be flung, at or above it must be, and the loop ends
  // with the first fling.
  body->SetConstraints(0);
  bool flung = false;
  for (int i = 0; i < 60 && !flung; ++i) {
    swipe();
    const float speed = glm::length(body->velocity());
    flung = box->IsFastSwiped();
    EXPECT_EQ(flung, speed >= scene.igm->FastCatchObjSpd()) << "frame " << i << " speed " << speed;
  }
  EXPECT_TRUE(flung);
  // The wind needs a fast body at the moment the travel crosses the threshold; here that moment
  // passed while the body was stuck.
  EXPECT_EQ(scene.PlayCount("testWind"), 0);
}

// A body that moves fast when the fast travel crosses the threshold plays the wind once; a slow
// frame ends the run and the next run may play it again.
TEST_F(InGameCatchHoldTest, AFastSwipeOfAFastBodyPlaysTheWindOncePerRun) {
  CountingCatchable* box = scene.AddBox(3);
  scene.Frames(1);
  scene.PressFrame(InGameScene::CX, InGameScene::CY);
  ASSERT_TRUE(scene.igm->IsCatch());
  Rigidbody* body = box->gameObject().GetComponent<Rigidbody>();
  const float step = scene.igm->FastSwipeSpeed() * 2;
  float x = InGameScene::CX;
  // The velocity is set again before each frame because the spring acts on the body in between. At
  // twice the limit per frame, the 30 frames form one unbroken run.
  auto run = [&](float dir) {
    for (int i = 0; i < 30; ++i) {
      body->SetVelocity(glm::vec3(20 * dir, 0, 0));  // thrown along with the finger
      x += step * dir;
      scene.Move(x, InGameScene::CY);
      scene.Frames(1);
    }
  };
  run(1);
  EXPECT_TRUE(box->IsFastSwiped());
  EXPECT_EQ(scene.PlayCount("testWind"), 1) << "once per run, however long";
  scene.Frames(1);  // the finger rests: the run ends
  EXPECT_EQ(scene.igm->CurrentTotalFastSwipeAway(), 0);
  run(-1);
  EXPECT_EQ(scene.PlayCount("testWind"), 2);
}

// A rigid body nobody registered as catchable is held as a plain body: never flung, no wind.
TEST_F(InGameCatchHoldTest, APlainBodyIsHeldButNeverFlung) {
  GameObject* box = scene.world->CreateObject("plainBox");
  box->SetLayer(Layers::NameToLayer("catchable"));
  box->transform().SetPosition(glm::vec3(0, 1, 3));
  auto* body = box->AddComponent<Rigidbody>();
  body->SetMass(2);
  body->SetUseGravity(false);
  box->AddComponent<BoxCollider>()->SetSize(glm::vec3(0.5f));
  scene.Frames(1);
  scene.PressFrame(InGameScene::CX, InGameScene::CY);
  ASSERT_TRUE(scene.igm->IsCatch());
  EXPECT_EQ(scene.igm->Springjoint()->connectedBody(), body);
  // A null catch object does not mean that nothing is held: IsCatch() is true and the joint has
  // the body, so IsCatch() is the one to ask.
  EXPECT_EQ(scene.igm->CurrentCatchObj(), nullptr);
  EXPECT_TRUE(scene.igm->IsTapTarget());
  EXPECT_FALSE(scene.igm->IsTaphuman());
  const float step = scene.igm->FastSwipeSpeed() * 2;
  float x = InGameScene::CX;
  for (int i = 0; i < 30; ++i) {
    body->SetVelocity(glm::vec3(20, 0, 0));
    x += step;
    scene.Move(x, InGameScene::CY);
    scene.Frames(1);
  }
  EXPECT_TRUE(scene.igm->IsCatch());
  EXPECT_EQ(scene.igm->CurrentTotalFastSwipeAway(), 0) << "no fling watch without a catchable";
  EXPECT_EQ(scene.PlayCount("testWind"), 0);
}

TEST_F(InGameCatchHoldTest, ReleasingResetsTheRopeAndTellsTheBody) {
  CountingCatchable* box = scene.AddBox(3);
  scene.Frames(1);
  scene.PressFrame(InGameScene::CX, InGameScene::CY);
  ASSERT_TRUE(scene.igm->IsCatch());
  scene.Release(InGameScene::CX, InGameScene::CY);
  scene.Frames(1);
  EXPECT_FALSE(scene.igm->IsCatch());
  EXPECT_FALSE(scene.igm->IsTap());
  EXPECT_EQ(box->releases, 1);
  EXPECT_FALSE(box->IsCatch());
  EXPECT_EQ(scene.igm->Springjoint()->connectedBody(), nullptr);
  EXPECT_EQ(scene.igm->WebRopeMaterial()->color().a, 0);
  EXPECT_EQ(scene.PlayCount("testRelease"), 1);
}

// The body went away under the web: the rope, blob and end point come home, but nobody is told.
TEST_F(InGameCatchHoldTest, ReleaseWithoutAConnectedBodyResetsTheRopeOnly) {
  CountingCatchable* box = scene.AddBox(3);
  scene.Frames(1);
  scene.PressFrame(InGameScene::CX, InGameScene::CY);
  ASSERT_TRUE(scene.igm->IsCatch());
  Transform* end = scene.Find("Controller/end");
  Transform* web = scene.Find("Controller/catchWeb");
  ASSERT_EQ(end, nullptr) << "the end point rides the body while holding";
  // Just the rigid body component goes, not its object, so box stays valid for the checks below,
  // and the end point and web blob, which ride on that object, are still there to be brought back.
  scene.world->Destroy(box->gameObject().GetComponent<Rigidbody>());
  scene.Frames(2);
  EXPECT_FALSE(scene.igm->IsCatch());
  EXPECT_EQ(box->releases, 0);
  EXPECT_TRUE(box->IsCatch()) << "the catchable is not told";
  EXPECT_EQ(scene.igm->WebRopeMaterial()->color().a, 0);
  end = scene.Find("Controller/end");
  web = scene.Find("Controller/catchWeb");
  ASSERT_NE(end, nullptr);
  ASSERT_NE(web, nullptr);
  EXPECT_FALSE(web->gameObject().activeSelf());
  const glm::vec3 start = scene.Find("Controller/handParent/start")->position();
  EXPECT_NEAR(glm::distance(end->position(), start), 0, 0.01f);  // the hand turns back meanwhile
  EXPECT_EQ(scene.igm->CurrentCatchObj(), nullptr);
}

TEST_F(InGameCatchHoldTest, EffectsOffSilencesTheWeb) {
  // Set before the press, so the total of 0 at the end covers the shot, the catch and the release.
  scene.Store().SetInt("Effect_ON", 0);
  scene.AddBox(3);
  scene.Frames(1);
  scene.PressFrame(InGameScene::CX, InGameScene::CY);
  ASSERT_TRUE(scene.igm->IsCatch());
  scene.Release(InGameScene::CX, InGameScene::CY);
  scene.Frames(1);
  EXPECT_EQ(scene.audio->playCount(), 0);
}

TEST_F(InGameCatchHoldTest, AnOpenPopupBlocksTouchesAndReleasesAtOnce) {
  scene.AddBox(3);
  scene.Frames(1);
  scene.PressFrame(InGameScene::CX, InGameScene::CY);
  ASSERT_TRUE(scene.igm->IsCatch());
  // SetIsShowUI keeps a count and not a flag. Here it goes 0, 1, 0, -1 and, with the last call,
  // back to 0, and touches reach the game just when it is 0. The finger stays down while the first
  // popup is open, so the three frames below show that a held touch shoots nothing either.
  scene.igm->SetIsShowUI(true);
  scene.Frames(1);
  EXPECT_FALSE(scene.igm->IsCatch());
  scene.Frames(3);
  EXPECT_FALSE(scene.igm->IsCatch()) << "no shot while a popup is open";
  scene.igm->SetIsShowUI(false);
  Log::SetEchoToStderr(false);
  const int errors = Log::ErrorCount();
  scene.igm->SetIsShowUI(false);
  Log::SetEchoToStderr(true);
  EXPECT_EQ(Log::ErrorCount(), errors + 1) << "a count below 0 is reported";
  EXPECT_EQ(scene.igm->ShowUINum(), -1) << "the count is not corrected";

  // Still not 0: touches keep off the game until a popup opens again.
  scene.Release(InGameScene::CX, InGameScene::CY);
  scene.Frames(1);
  scene.PressFrame(InGameScene::CX, InGameScene::CY);
  EXPECT_FALSE(scene.igm->IsCatch());
  EXPECT_FALSE(scene.igm->IsTap());
  scene.Release(InGameScene::CX, InGameScene::CY);
  scene.Frames(1);
  scene.igm->SetIsShowUI(true);
  scene.PressFrame(InGameScene::CX, InGameScene::CY);
  EXPECT_TRUE(scene.igm->IsCatch());
}

}  // namespace
}  // namespace wf::test

namespace wf::test {
namespace {

// The end point and the web blob ride the caught body; when it is destroyed they come back as
// copies under the controller and the web keeps working.
TEST(InGameRespawnTest, WebObjectsDestroyedWithTheBodyComeBackUnderTheController) {
  InGameScene s;
  s.Initialize();
  CountingCatchable* box = s.AddBox(3);
  // This one frame also takes the scene from startWait to main, as none was run after Initialize.
  s.Frames(1);
  s.PressFrame(InGameScene::CX, InGameScene::CY);
  ASSERT_TRUE(s.igm->IsCatch());
  ASSERT_EQ(s.Find("Controller/end"), nullptr);
  // Destroys the whole object, and with it the end point and blob attached to it. The pointers
  // found afterwards lead to new objects, and box must not be used any more.
  s.world->Destroy(&box->gameObject());
  s.Frames(2);
  EXPECT_FALSE(s.igm->IsCatch());
  Transform* end = s.Find("Controller/end");
  Transform* web = s.Find("Controller/catchWeb");
  ASSERT_NE(end, nullptr);
  ASSERT_NE(web, nullptr);
  EXPECT_EQ(web->localScale(), glm::vec3(1.0f));
  Rope* rope = s.Find("Controller/rope")->gameObject().GetComponent<Rope>();
  ASSERT_NE(rope, nullptr);
  EXPECT_EQ(rope->GetAttachmentTarget(3), end) << "the rope's end follows the copy";
  s.Release(InGameScene::CX, InGameScene::CY);
  s.Frames(1);

  CountingCatchable* second = s.AddBox(3);
  s.Frames(1);
  s.PressFrame(InGameScene::CX, InGameScene::CY);
  ASSERT_TRUE(s.igm->IsCatch());
  EXPECT_EQ(end->parent(), &second->transform()) << "the copy is the rope's end now";
  EXPECT_EQ(web->parent(), &second->transform());
  EXPECT_TRUE(web->gameObject().activeSelf());
}

TEST(InGameSkinMaterialTest, ASkinsWebMaterialIsCopiedForTheRopeAndHidden) {
  InGameScene s;
  s.Initialize();
  MaterialRef skin = Material::Make(Color::FromBytes(10, 200, 30, 255));
  const MaterialRef before = s.igm->WebRopeMaterial();
  s.igm->UpdateWebRopeMaterial(skin);
  const MaterialRef& rope = s.igm->WebRopeMaterial();
  ASSERT_NE(rope, nullptr);
  EXPECT_NE(rope, skin) << "the rope has its own copy";
  EXPECT_NE(rope, before);
  EXPECT_EQ(s.igm->WebRopeMaterial2(), skin) << "missed shots use the skin's material itself";
  EXPECT_EQ(s.igm->WebRopeColor(), (std::array<uint8_t, 4>{10, 200, 30, 255}));
  // Hidden means white with alpha 0, not the skin's colour with alpha 0. The colour is kept apart
  // as bytes, and the rope shows it again after SetEnableWebRope(true).
  EXPECT_EQ(rope->color(), Color(1, 1, 1, 0)) << "hidden until the next catch";
  EXPECT_EQ(skin->color(), Color::FromBytes(10, 200, 30, 255)) << "the skin's material is untouched";
  s.igm->SetEnableWebRope(true);
  EXPECT_EQ(rope->color(), Color::FromBytes(10, 200, 30, 255));
}

}  // namespace
}  // namespace wf::test
