// The window overlay: the ad card, banner strip and rating dialog are UI objects that follow the
// services' state, and presses on them act through the UI event system.
#include "ServicesFixture.h"
#include "platform/services/LocalAdNetwork.h"
#include "platform/services/LocalReviewService.h"
#include "platform/ui/UIEventSystem.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/UIText.h"

namespace wf::test {
namespace {

// The fixture runs the services in windowed mode together with a UI event system, so that ads and
// dialogs stay open until something presses them. Tests change service state, run a frame for the
// overlay to follow it, then look up overlay objects by path or tap them.
class OverlayTest : public ServicesTest {
 protected:
  // The world is built by hand because presses need a UI event system, which is added before
  // Services. One frame runs before returning, so the overlay's objects can be found straight
  // away.
  Services& StartWindow() {
    _world = std::make_unique<World>();
    _ui = &_world->AddSystem<UIEventSystem>(*_world);
    _ui->SetScreenSize({540, 960});
    ServicesConfig c;
    c.defaultsFile = DefaultsFile();
    c.settings = &_values;
    c.headless = false;
    c.hapticDevice = false;
    _services = &_world->AddSystem<Services>(c);
    Frames(1);
    return *_services;
  }
  GameObject* Find(const std::string& path) { return _world->Find("Services Overlay/" + path); }
  // An element that does not exist counts as not shown. An existing one counts as shown only if
  // its parents are active too, since a hidden card stays in the hierarchy.
  bool Shown(const std::string& path) {
    GameObject* o = Find(path);
    return o && o->activeInHierarchy();
  }
  // A press and release on the middle of an overlay element, between frames.
  void Tap(const std::string& path) {
    // Layout runs first so that the corners read below match the current state of the elements.
    _ui->Layout();
    GameObject* o = Find(path);
    // A fatal assertion returns from this helper only; the calling test goes on with its next
    // line.
    ASSERT_NE(o, nullptr) << path;
    glm::vec2 corners[4];
    o->GetComponent<UIRect>()->ScreenCorners(corners);
    // Corners 0 and 2 are opposite, so their average is the centre: (0, 0) and (540, 100) give
    // (270, 50).
    glm::vec2 p = (corners[0] + corners[2]) * 0.5f;
    // The press and the release are two separate calls at the same point, which together make one
    // click.
    _ui->Process({p, true, true, false});
    _ui->Process({p, false, false, true});
  }
  UIEventSystem* _ui = nullptr;
};

TEST_F(OverlayTest, InterstitialCardClosesByItsButtonOnlyAfterTheDelay) {
  Set("ads.fillRate", 1.0f);
  Services& s = StartWindow();
  IAdNetwork& ads = StartAds();
  std::vector<std::string> log;
  ads.interstitialEvents().clicked.Add([&](const std::string&, const AdInfo&) { log.push_back("clicked"); });
  ads.interstitialEvents().hidden.Add([&](const std::string&, const AdInfo&) { log.push_back("hidden"); });
  std::string unit = s.settings().InterstitialAdUnit();
  ads.LoadInterstitial(unit);
  Seconds(1.1);
  EXPECT_FALSE(Shown("Ad Card"));
  ads.ShowInterstitial(unit);
  Frames(1);
  ASSERT_TRUE(Shown("Ad Card"));
  EXPECT_TRUE(s.overlayActive());
  Seconds(1);
  // About one second has passed since the ad was shown, so this press falls inside the 3 s delay
  // and must raise neither event.
  Tap("Ad Card/Close");
  Frames(1);
  EXPECT_TRUE(log.empty()) << "the close button waits 3 s";
  // A press on the overlay must not leave a UI element selected.
  EXPECT_EQ(_ui->currentSelected(), nullptr);
  Tap("Ad Card/Title");  // the ad itself
  Frames(1);
  EXPECT_EQ(log, std::vector<std::string>{"clicked"});
  EXPECT_EQ(Find("Ad Card")->layer(), 5) << "presses on the overlay are UI touches";
  // Together with the earlier second this passes the 3 s delay, so the same button now closes the
  // ad.
  Seconds(2.1);
  Tap("Ad Card/Close");
  Frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"clicked", "hidden"}));
  EXPECT_FALSE(Shown("Ad Card"));
  EXPECT_FALSE(s.overlayActive());
}

TEST_F(OverlayTest, RewardedCardCountsDownAndSkippingGrantsNothing) {
  Set("ads.fillRate", 1.0f);
  Services& s = StartWindow();
  IAdNetwork& ads = StartAds();
  int rewards = 0, hidden = 0;
  ads.rewardedEvents().rewardReceived.Add([&](const std::string&, const AdReward&, const AdInfo&) { ++rewards; });
  ads.rewardedEvents().hidden.Add([&](const std::string&, const AdInfo&) { ++hidden; });
  std::string unit = s.settings().RewardedAdUnit();
  // The first pass closes the ad early and the second watches it to the end. Both raise hidden,
  // giving 2, but only the second adds a reward.
  for (bool skip : {true, false}) {
    ads.LoadRewardedAd(unit);
    Seconds(1.1);
    ads.ShowRewardedAd(unit);
    Seconds(1.5);
    // After 1.5 s of a five-second ad 3.5 s remain, which the card displays as 4.
    EXPECT_EQ(Find("Ad Card/Countdown")->GetComponent<UIText>()->text(), "Reward in 4 s");
    if (!skip) {
      // The total is now 5.5 s, past the end of the countdown. The card stays open in the window
      // until Close is tapped.
      Seconds(4);
      EXPECT_EQ(Find("Ad Card/Countdown")->GetComponent<UIText>()->text(), "Reward granted");
    }
    Tap("Ad Card/Close");
    Frames(1);
  }
  EXPECT_EQ(hidden, 2);
  EXPECT_EQ(rewards, 1);
}

TEST_F(OverlayTest, BannerStripSitsAtTheBottomWhileShown) {
  Set("ads.fillRate", 1.0f);
  Services& s = StartWindow();
  IAdNetwork& ads = StartAds();
  std::string unit = s.settings().BannerAdUnit();
  ads.CreateBanner(unit, BannerPosition::BottomCenter);
  Seconds(1.1);
  // Creating and loading a banner does not display it; that takes a separate ShowBanner call.
  EXPECT_FALSE(Shown("Banner")) << "not shown yet";
  ads.ShowBanner(unit);
  Frames(2);
  ASSERT_TRUE(Shown("Banner"));
  glm::vec2 c[4];
  Find("Banner")->GetComponent<UIRect>()->ScreenCorners(c);
  // Screen y grows upwards from the bottom edge, so corner 0 at y = 0 means the strip touches the
  // bottom. Corner 1 at x = 540 means it reaches the right edge, and corner 2 gives its height.
  EXPECT_NEAR(c[0].y, 0, 0.5);
  EXPECT_NEAR(c[1].x, 540, 0.5);
  EXPECT_GT(c[2].y, 20);
  EXPECT_LT(c[2].y, 120);
  ads.HideBanner(unit);
  Frames(1);
  EXPECT_FALSE(Shown("Banner"));
}

TEST_F(OverlayTest, RatingDialogCompletesTheLaunchWhenAStarIsTapped) {
  Services& s = StartWindow();
  auto request = s.review().RequestReviewFlow();
  // The request finishes during a frame, and its information is needed for the launch, so this
  // frame has to come between the two.
  Frames(1);
  auto launch = s.review().LaunchReviewFlow(request->info());
  Frames(1);
  ASSERT_TRUE(Shown("Rating Dialog"));
  Tap("Rating Dialog/Panel/Star 5");
  Frames(1);
  EXPECT_TRUE(launch->IsDone());
  EXPECT_EQ(s.localReview().lastRating(), 5);
  EXPECT_FALSE(Shown("Rating Dialog"));
}

TEST_F(OverlayTest, TheOverlaySurvivesSceneClearsByRebuilding) {
  StartWindow();
  ASSERT_NE(Find("Ad Card"), nullptr);
  // Clearing the scene takes the overlay's objects with it, but Services stays in the world as a
  // system and can build them again in the next frame.
  _world->Clear();
  Frames(1);
  EXPECT_NE(Find("Ad Card"), nullptr);
}

}  // namespace
}  // namespace wf::test
