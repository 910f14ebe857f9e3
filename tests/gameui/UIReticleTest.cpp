// The reticle's touch cycle: tap look, the release that waits 0.4 s and a new tap that cancels
// it, one release per touch, the catch look only on a change, nothing before set-up.
#include <gtest/gtest.h>

#include "platform/scene/Assets.h"
#include "platform/scene/World.h"
#include "platform/tween/TweenScheduler.h"
#include "platform/ui/UIAlphaGroup.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIRect.h"
#include "ui/UIReticle.h"

namespace wf {
namespace {

// An Euler angle in (-180, 180].
float Wrap(float deg) {
  while (deg > 180) deg -= 360;
  while (deg <= -180) deg += 360;
  // The loops bring 330 to -30 and -180 to 180, so an orientation has a single number and the
  // tests can compare its sign.
  return deg;
}

// Center and Around are named twice, once for the alpha group and once for the image on the same
// object. Both groups start at alpha 0, and the test without Initialize relies on that.
constexpr const char* RETICLE = R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
  {"name": "Reticle", "components": [{"type": "UIRect"}, {"type": "UIReticle",
     "_reticleRect": "Reticle", "_reticleCenterAlpha": "Reticle/Center",
     "_reticleAroundAlpha": "Reticle/Around", "_reticleCenterImage": "Reticle/Center",
     "_reticleAroundImage": "Reticle/Around"}],
   "children": [
     {"name": "Center", "components": [{"type": "UIRect"}, {"type": "UIAlphaGroup", "_alpha": 0}, {"type": "UIImage"}]},
     {"name": "Around", "components": [{"type": "UIRect"}, {"type": "UIAlphaGroup", "_alpha": 0}, {"type": "UIImage"}]}]}]})";

class UIReticleTest : public ::testing::Test {
 protected:
  UIReticleTest() : world(&db) {
    // The scheduler goes in before the prefab is instantiated, so it is there for the tweens that
    // Run later advances.
    world.AddSystem<TweenScheduler>();
    std::vector<std::string> errors;
    auto p = db.AddPrefabFromText("Canvas", RETICLE, errors);
    for (auto& e : errors) ADD_FAILURE() << e;
    world.Instantiate(*p);
    reticle = world.Find("Canvas/Reticle")->GetComponent<UIReticle>();
    rect = world.Find("Canvas/Reticle")->GetComponent<UIRect>();
    center = world.Find("Canvas/Reticle/Center")->GetComponent<UIAlphaGroup>();
    around = world.Find("Canvas/Reticle/Around")->GetComponent<UIAlphaGroup>();
    centerImage = world.Find("Canvas/Reticle/Center")->GetComponent<UIImage>();
    aroundImage = world.Find("Canvas/Reticle/Around")->GetComponent<UIImage>();
  }
  // Frames of 1/60 s for about this many seconds.
  void Run(float seconds) {
    // Adding a half before the cut rounds to the nearest frame: 0.35 s is 21 frames even if the
    // float product lands just under 21.
    int n = int(seconds * 60 + 0.5f);
    for (int i = 0; i < n; ++i) world.Frame(1 / 60.f);
  }

  // The angle may be read back as 330 where the tests expect -30, hence the wrap.
  float RingZ() const { return Wrap(aroundImage->transform().localEulerAngles().z); }

  // Declared before world because world is built from its address; members are destroyed in
  // reverse order, so db also outlives it.
  AssetDatabase db{"/nonexistent-assets"};
  World world;
  UIReticle* reticle;
  UIRect* rect;
  UIAlphaGroup *center, *around;
  UIImage *centerImage, *aroundImage;
};

TEST_F(UIReticleTest, BeforeInitializeEverythingIsIgnored) {
  reticle->OnClick(glm::vec2(10, 20));
  reticle->SetIsCatch(true);
  reticle->OnMouseUp();
  Run(1);
  EXPECT_EQ(rect->anchoredPosition(), glm::vec2(0, 0));
  EXPECT_FALSE(reticle->IsCatch());
  EXPECT_FALSE(reticle->IsCompReleaseAnimation());
  EXPECT_FLOAT_EQ(center->alpha(), 0.0f);
}

TEST_F(UIReticleTest, TapShowsTheMarkWhichShrinksIntoPlace) {
  reticle->Initialize();
  reticle->OnClick(glm::vec2(100, -50));
  EXPECT_EQ(rect->anchoredPosition(), glm::vec2(100, -50));
  EXPECT_FLOAT_EQ(center->alpha(), 1.0f);
  EXPECT_FLOAT_EQ(center->transform().localScale().x, 2.0f);
  Run(0.5f);
  EXPECT_FLOAT_EQ(around->alpha(), 1.0f);
  EXPECT_NEAR(center->transform().localScale().x, 0.8f, 1e-4);
  EXPECT_NEAR(around->transform().localScale().x, 0.8f, 1e-4);
}

TEST_F(UIReticleTest, ReleaseWaitsThenFadesOutAndTurnsTheCatchLookOff) {
  reticle->Initialize();
  reticle->OnClick(glm::vec2(0, 0));
  reticle->SetIsCatch(true);
  Run(0.5f);
  reticle->OnMouseUp();
  Run(0.35f);  // inside the pause: nothing moves yet
  EXPECT_FLOAT_EQ(center->alpha(), 1.0f);
  EXPECT_TRUE(reticle->IsCatch());
  // 21 frames have passed since the release and 6 more make 27, which is 0.45 s, just past the 0.4
  // s pause.
  Run(0.1f);  // the pause is over: the fade has begun and the catch look is off
  EXPECT_FALSE(reticle->IsCatch());
  EXPECT_LT(center->alpha(), 1.0f);
  Run(0.5f);
  EXPECT_FLOAT_EQ(center->alpha(), 0.0f);
  EXPECT_FLOAT_EQ(around->alpha(), 0.0f);
  EXPECT_NEAR(around->transform().localScale().x, 3.0f, 1e-4);
}

TEST_F(UIReticleTest, ANewTapWithinThePauseCancelsTheRelease) {
  reticle->Initialize();
  reticle->OnClick(glm::vec2(0, 0));
  Run(0.3f);
  reticle->OnMouseUp();
  // 0.2 s, or 12 frames: half the pause is gone, so the release is still pending when the new tap
  // arrives.
  Run(0.2f);
  reticle->OnClick(glm::vec2(5, 5));
  EXPECT_FALSE(reticle->IsCompReleaseAnimation());
  // Far longer than the 0.2 s that was left of the pause, so a release that had survived the tap
  // would show as a lower alpha.
  Run(1.0f);
  EXPECT_FLOAT_EQ(center->alpha(), 1.0f);  // the mark stays visible
  EXPECT_FLOAT_EQ(around->alpha(), 1.0f);
}

TEST_F(UIReticleTest, ReleasingTwiceStartsOneReleaseOnly) {
  reticle->Initialize();
  reticle->OnClick(glm::vec2(0, 0));
  Run(0.3f);
  reticle->OnMouseUp();
  Run(0.3f);
  reticle->OnMouseUp();  // would restart the pause if it counted
  // Had the second call restarted the pause, it would run to 0.7 s after the first and alpha would
  // still be 1 here.
  Run(0.15f);            // 0.45 s after the first release
  EXPECT_LT(center->alpha(), 1.0f);
}

TEST_F(UIReticleTest, CatchLookActsOnlyOnAChange) {
  reticle->Initialize();
  reticle->OnClick(glm::vec2(0, 0));
  reticle->SetIsCatch(true);
  EXPECT_NEAR(RingZ(), -30.0f, 1e-3);
  Run(0.2f);
  // Taken mid-spin, since a ring still at -30 could not tell a restart from no restart.
  float turned = RingZ();
  EXPECT_GT(turned, -30.0f);
  reticle->SetIsCatch(true);  // the same value: the spin is not restarted
  EXPECT_NEAR(RingZ(), turned, 1e-4);
  Run(0.5f);
  EXPECT_NEAR(RingZ(), 90.0f, 0.01f);
  EXPECT_FLOAT_EQ(centerImage->color().r, 1.0f);
  EXPECT_FLOAT_EQ(centerImage->color().g, 0.0f);
  EXPECT_FLOAT_EQ(aroundImage->color().b, 0.0f);
  EXPECT_NEAR(rect->transform().localScale().x, 0.75f, 1e-4);
  reticle->SetIsCatch(false);
  // Read before a frame runs: the ring's angle is reset at once, while colours and scale are
  // checked after 0.5 s more.
  EXPECT_NEAR(RingZ(), 0.0f, 1e-4);
  Run(0.5f);
  EXPECT_NEAR(centerImage->color().r, 192 / 255.0f, 1e-4);
  EXPECT_NEAR(aroundImage->color().a, 228 / 255.0f, 1e-4);
  EXPECT_NEAR(rect->transform().localScale().x, 1.0f, 1e-4);
}

}  // namespace
}  // namespace wf
