// The local ad network: fill rate, readiness, show flows, revenue info and callback delivery.
#include <string>
#include <vector>

#include "ServicesFixture.h"
#include "platform/services/LocalAdNetwork.h"

namespace wf::test {
namespace {

// The handlers added by Record capture this and write to these members, so one log shows the order
// across different events.
class AdNetworkTest : public ServicesTest {
 protected:
  // Records every callback of one full-screen kind as "name" or "name:detail".
  void Record(FullscreenAdEvents& e) {
    e.loaded.Add([this](const std::string&, const AdInfo&) { _log.push_back("loaded"); });
    e.loadFailed.Add([this](const std::string&, const AdError& err) {
      // Error codes are logged as integers; the tests build the expected text from the enum in the
      // same way, so renumbering it would not break them.
      _log.push_back("loadFailed:" + std::to_string(int(err.code)));
    });
    e.displayed.Add([this](const std::string&, const AdInfo&) { _log.push_back("displayed"); });
    e.displayFailed.Add([this](const std::string&, const AdError& err, const AdInfo&) {
      _log.push_back("displayFailed:" + std::to_string(int(err.code)));
    });
    e.clicked.Add([this](const std::string&, const AdInfo&) { _log.push_back("clicked"); });
    e.hidden.Add([this](const std::string&, const AdInfo&) { _log.push_back("hidden"); });
    e.revenuePaid.Add([this](const std::string&, const AdInfo& info) {
      _log.push_back("revenuePaid");
      // Copied, so the details can be checked after the callback has returned.
      _paid.push_back(info);
    });
    e.rewardReceived.Add([this](const std::string&, const AdReward& r, const AdInfo&) {
      _log.push_back("reward:" + r.label + "x" + std::to_string(r.amount));
    });
  }
  std::vector<std::string> _log;
  std::vector<AdInfo> _paid;
};

TEST_F(AdNetworkTest, LoadsFollowTheFillRateThroughTheLoadHandlers) {
  struct Case {
    float fillRate;
    int minFills, maxFills;
  } cases[] = {{0.0f, 0, 0}, {1.0f, 200, 200}, {0.25f, 30, 70}};
  // Rates 0 and 1 have exact results. At 0.25, 200 loads give 50 fills on average with a standard
  // deviation of about 6, so 30 to 70 leaves more than three deviations on each side.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fillRate);
    // Settings are written before Start, so the services come up with them already in place.
    Set("ads.fillRate", c.fillRate);
    // With no load time, the answer to a load arrives in the next frame.
    Set("ads.loadSeconds", 0.0f);
    // Lets a shown ad finish within the two frames given to it below.
    Set("ads.interstitialCloseSeconds", 0.0f);
    Start();
    IAdNetwork& ads = StartAds();
    std::string unit = _services->settings().InterstitialAdUnit();
    int fills = 0, failures = 0;
    ads.interstitialEvents().loaded.Add([&](const std::string&, const AdInfo&) { ++fills; });
    ads.interstitialEvents().loadFailed.Add([&](const std::string& u, const AdError& e) {
      EXPECT_EQ(u, unit);
      EXPECT_EQ(e.code, AdErrorCode::NoFill);
      ++failures;
    });
    for (int i = 0; i < 200; ++i) {
      ads.LoadInterstitial(unit);
      Frames(1);
      // Checked in each round, so a missing or doubled answer fails at the load that caused it and
      // cannot cancel out in the totals.
      ASSERT_EQ(fills + failures, i + 1) << "one answer per load";
      if (ads.IsInterstitialReady(unit)) {
        ads.ShowInterstitial(unit);  // use it up so that the next load is a real one
        Frames(2);
        ASSERT_FALSE(ads.IsInterstitialReady(unit));
      }
    }
    EXPECT_GE(fills, c.minFills);
    EXPECT_LE(fills, c.maxFills);
  }
}

TEST_F(AdNetworkTest, TheSameSeedGivesTheSameFills) {
  // Starts the services afresh with the given seed and writes one character per load: 1 for a
  // fill, 0 for a failure.
  auto run = [&](uint32_t seed) {
    Set("ads.fillRate", 0.5f);
    Set("ads.loadSeconds", 0.0f);
    Start(true, false, seed);
    IAdNetwork& ads = StartAds();
    std::string pattern;
    ads.rewardedEvents().loaded.Add([&](const std::string&, const AdInfo&) { pattern += '1'; });
    ads.rewardedEvents().loadFailed.Add([&](const std::string&, const AdError&) { pattern += '0'; });
    std::string unit = _services->settings().RewardedAdUnit();
    for (int i = 0; i < 64; ++i) {
      ads.LoadRewardedAd(unit);
      Frames(1);
      if (ads.IsRewardedAdReady(unit)) {
        ads.ShowRewardedAd(unit);
        // Longer than the five seconds a rewarded ad runs, so the ad is used up and the next load
        // makes a new draw.
        Seconds(5.2);
      }
    }
    return pattern;
  };
  std::string a = run(99), b = run(99), c = run(100);
  // Rules out a false match between two empty or shortened patterns.
  EXPECT_EQ(a.size(), 64u);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
}

TEST_F(AdNetworkTest, LoadTakesTheConfiguredTimeAndAnswersOnlyInTheServiceStep) {
  Set("ads.fillRate", 1.0f);
  Set("ads.loadSeconds", 0.5f);
  Start();
  IAdNetwork& ads = StartAds();
  Record(ads.interstitialEvents());
  std::string unit = _services->settings().InterstitialAdUnit();
  ads.LoadInterstitial(unit);
  ads.LoadInterstitial(unit);  // already loading: ignored
  EXPECT_TRUE(_log.empty()) << "no callback inside the call";
  // The answer has to fall in frame 30 or 31. The two-frame window brackets the half second and
  // leaves room for rounding as frame times add up.
  Frames(29);
  EXPECT_TRUE(_log.empty());
  EXPECT_FALSE(ads.IsInterstitialReady(unit));
  Frames(2);
  // One entry for two load calls: the repeated call did not queue a second answer.
  EXPECT_EQ(_log, std::vector<std::string>{"loaded"});
  EXPECT_TRUE(ads.IsInterstitialReady(unit));
}

TEST_F(AdNetworkTest, NotReadyAdsReportNotReadyAndFailToDisplay) {
  Set("ads.fillRate", 0.0f);
  Start();
  // Taken without StartAds, so the network is not yet initialised for the first load.
  IAdNetwork& ads = _services->ads();
  Record(ads.rewardedEvents());
  std::string unit = _services->settings().RewardedAdUnit();
  // Before the network is up, a load fails with "not initialised".
  ads.LoadRewardedAd(unit);
  Frames(1);
  EXPECT_EQ(_log, std::vector<std::string>{"loadFailed:" + std::to_string(int(AdErrorCode::NotInitialized))});
  StartAds();
  _log.clear();
  EXPECT_FALSE(ads.IsRewardedAdReady(unit));
  // The refusal is queued like other callbacks: the log is still empty after the call and filled
  // one frame later.
  ads.ShowRewardedAd(unit);
  EXPECT_TRUE(_log.empty());
  Frames(1);
  EXPECT_EQ(_log, std::vector<std::string>{"displayFailed:" + std::to_string(int(AdErrorCode::NotReady))});
  // A unit that is not 16 hex digits never loads.
  _log.clear();
  ads.LoadRewardedAd("not-a-unit");
  Frames(1);
  // The fill rate is 0, yet the code is not NoFill, so the unit's format decides before the fill
  // rate does.
  EXPECT_EQ(_log, std::vector<std::string>{"loadFailed:" + std::to_string(int(AdErrorCode::InvalidAdUnit))});
}

TEST_F(AdNetworkTest, RewardedAdWatchedToTheEndRewardsBeforeHidden) {
  Set("ads.fillRate", 1.0f);
  Start();
  IAdNetwork& ads = StartAds();
  Record(ads.rewardedEvents());
  std::string unit = _services->settings().RewardedAdUnit();
  ads.LoadRewardedAd(unit);
  // Just over the one-second load time that applies when ads.loadSeconds is not set.
  Seconds(1.1);
  ASSERT_TRUE(ads.IsRewardedAdReady(unit));
  // Drops the "loaded" entry, so the lists below hold just the show itself.
  _log.clear();
  ads.ShowRewardedAd(unit);
  // The 4.9 s here and the 0.2 s below bracket the five-second mark at which the reward is due.
  Seconds(4.9);
  EXPECT_EQ(_log, (std::vector<std::string>{"displayed", "revenuePaid"}));
  Seconds(0.2);
  // With the reward first, a hidden handler can already tell whether it was earned. "lifex1" is
  // the label "life", an "x" and the amount 1.
  EXPECT_EQ(_log, (std::vector<std::string>{"displayed", "revenuePaid", "reward:lifex1", "hidden"}));
  EXPECT_FALSE(ads.IsRewardedAdReady(unit)) << "a shown ad is used up";
}

TEST_F(AdNetworkTest, RewardedAdClosedEarlyHidesWithoutReward) {
  // Headless through the close-early setting; in the window through the skip button.
  for (bool headless : {true, false}) {
    SCOPED_TRACE(headless ? "headless" : "window");
    // The log belongs to the fixture and would carry the first pass's entries into the second.
    _log.clear();
    Set("ads.fillRate", 1.0f);
    Set("ads.rewardedCloseEarlySeconds", 2.0f);
    Start(headless);
    IAdNetwork& ads = StartAds();
    Record(ads.rewardedEvents());
    std::string unit = _services->settings().RewardedAdUnit();
    ads.LoadRewardedAd(unit);
    Seconds(1.1);
    ads.ShowRewardedAd(unit);
    // Past the two-second setting. Headless, the ad has closed by now; in the window the setting
    // has no effect and the ad is still open.
    Seconds(2.5);
    if (!headless) {
      EXPECT_EQ(_log, (std::vector<std::string>{"loaded", "displayed", "revenuePaid"}));
      // Half way through, a rewarded ad can already be closed; the price is the reward.
      EXPECT_TRUE(_services->localAds().CloseShownAd());
      Frames(1);
    }
    // Runs past the ad's full length, so a reward that still arrived after the early close would
    // show up in the log.
    Seconds(5);
    EXPECT_EQ(_log, (std::vector<std::string>{"loaded", "displayed", "revenuePaid", "hidden"}));
    // Checks the network's own counter as well, which does not depend on callbacks.
    EXPECT_EQ(_services->localAds().stats(LocalAdNetwork::Kind::Rewarded).rewards, 0);
  }
}

TEST_F(AdNetworkTest, InterstitialClosesOnlyAfterItsDelay) {
  Set("ads.fillRate", 1.0f);
  Start(/*headless=*/false);
  IAdNetwork& ads = StartAds();
  Record(ads.interstitialEvents());
  LocalAdNetwork& local = _services->localAds();
  std::string unit = _services->settings().InterstitialAdUnit();
  ads.LoadInterstitial(unit);
  Seconds(1.1);
  ads.ShowInterstitial(unit, "between_stages");
  // Still inside the close delay, so the ad reports that it is not closable and the close call
  // returns false.
  Seconds(2.9);
  ASSERT_TRUE(local.shownAd());
  EXPECT_FALSE(local.shownAd()->closable);
  EXPECT_FALSE(local.CloseShownAd());
  Seconds(10);  // in the window it waits for the player
  ASSERT_TRUE(local.shownAd());
  // A click leaves the ad open, so the close below still finds one to close.
  local.ClickShownAd();
  EXPECT_TRUE(local.CloseShownAd());
  // Delivers both the click and the close, in the order in which they were made.
  Frames(1);
  EXPECT_FALSE(local.shownAd());
  EXPECT_EQ(_log, (std::vector<std::string>{"loaded", "displayed", "revenuePaid", "clicked", "hidden"}));
}

TEST_F(AdNetworkTest, HeadlessInterstitialClosesItselfAfterItsDuration) {
  Set("ads.fillRate", 1.0f);
  Set("ads.interstitialCloseSeconds", 1.5f);
  Start();
  IAdNetwork& ads = StartAds();
  Record(ads.interstitialEvents());
  std::string unit = _services->settings().InterstitialAdUnit();
  ads.LoadInterstitial(unit);
  Seconds(1.1);
  ads.ShowInterstitial(unit);
  Seconds(1.4);
  // At 1.4 s the 1.5 s duration has not run out, so the payment is still the latest event; 0.2 s
  // later the ad has closed.
  EXPECT_EQ(_log.back(), "revenuePaid");
  Seconds(0.2);
  EXPECT_EQ(_log.back(), "hidden");
}

TEST_F(AdNetworkTest, RevenuePaidCarriesTheAdInfo) {
  Set("ads.fillRate", 1.0f);
  // 0.5 is exact in binary, so the float setting equals the double 0.5 below. A value such as 0.1f
  // would fail that comparison.
  Set("ads.revenue.interstitial", 0.5f);
  Set("ads.networkName", std::string("test-net"));
  Start();
  IAdNetwork& ads = StartAds();
  Record(ads.interstitialEvents());
  std::string unit = _services->settings().InterstitialAdUnit();
  ads.LoadInterstitial(unit);
  Seconds(1.1);
  // The placement is given when the ad is shown, not when it is loaded, and has to reach the
  // revenue info from here.
  ads.ShowInterstitial(unit, "stage_end");
  Frames(1);
  // Stops the test before the element is read if nothing was paid.
  ASSERT_EQ(_paid.size(), 1u);
  EXPECT_EQ(_paid[0].adUnitIdentifier, unit);
  EXPECT_EQ(_paid[0].networkName, "test-net");
  EXPECT_EQ(_paid[0].placement, "stage_end");
  EXPECT_DOUBLE_EQ(_paid[0].revenue, 0.5);
}

TEST_F(AdNetworkTest, SecondFullScreenAdWhileOneIsShowingFailsToDisplay) {
  Set("ads.fillRate", 1.0f);
  Start();
  IAdNetwork& ads = StartAds();
  Record(ads.rewardedEvents());
  std::string inter = _services->settings().InterstitialAdUnit();
  std::string reward = _services->settings().RewardedAdUnit();
  ads.LoadInterstitial(inter);
  ads.LoadRewardedAd(reward);
  Seconds(1.1);
  ads.ShowInterstitial(inter);
  // Called before any frame has run, so the refusal rests on the network's own state and not on
  // the displayed callback having been delivered.
  ads.ShowRewardedAd(reward);
  Frames(1);
  // Record listens to the rewarded events alone, so the interstitial's own callbacks cannot be the
  // last entry.
  EXPECT_EQ(_log.back(), "displayFailed:" + std::to_string(int(AdErrorCode::AlreadyShowing)));
  EXPECT_TRUE(ads.IsRewardedAdReady(reward)) << "the refused ad stays loaded";
}

TEST_F(AdNetworkTest, CallbacksPostedFromACallbackWaitForTheNextFrame) {
  Set("ads.fillRate", 0.0f);
  // The retry's answer is due at once. If callbacks posted during delivery ran in the same pass,
  // this handler would keep feeding itself and the frame would not end.
  Set("ads.loadSeconds", 0.0f);
  Start();
  IAdNetwork& ads = StartAds();
  std::string unit = _services->settings().InterstitialAdUnit();
  int failures = 0;
  // The game's retry: reload from inside the failure handler.
  ads.interstitialEvents().loadFailed.Add([&](const std::string& u, const AdError&) {
    ++failures;
    ads.LoadInterstitial(u);
  });
  ads.LoadInterstitial(unit);
  Frames(1);
  EXPECT_EQ(failures, 1);
  Frames(3);
  // One failure per frame: the first frame gives 1 and three more give 4.
  EXPECT_EQ(failures, 4);
}

TEST_F(AdNetworkTest, InvalidSdkKeyKeepsTheNetworkOff) {
  Start();
  // StartAds is not used here, so that the key can be replaced before Initialize.
  IAdNetwork& ads = _services->ads();
  int initialised = 0;
  ads.sdkInitialized().Add([&] { ++initialised; });
  ads.SetSdkKey("too-short");
  // Placed after SetSdkKey, so the count below covers just Initialize and the time after it.
  Log::ResetCounts();
  ads.Initialize();
  // Gives an initialisation that finishes late the time to show itself.
  Seconds(2);
  EXPECT_EQ(initialised, 0);
  EXPECT_FALSE(ads.IsInitialized());
  EXPECT_EQ(Log::ErrorCount(), 1);
}

TEST_F(AdNetworkTest, BannerLoadsShowsPaysAndRefreshes) {
  Set("ads.fillRate", 1.0f);
  Set("ads.bannerRefreshSeconds", 10.0f);
  Start();
  IAdNetwork& ads = StartAds();
  std::string unit = _services->settings().BannerAdUnit();
  std::vector<std::string> log;
  BannerAdEvents& e = ads.bannerEvents();
  // The game shows the banner on every load.
  e.loaded.Add([&](const std::string& u, const AdInfo&) {
    log.push_back("loaded");
    // A refresh calls this again while the banner is already visible. The repeated call adds no
    // payment: the log below has one revenuePaid for each loaded.
    ads.ShowBanner(u);
  });
  e.revenuePaid.Add([&](const std::string&, const AdInfo& info) {
    log.push_back("revenuePaid");
    EXPECT_EQ(info.adUnitIdentifier, unit);
  });
  e.clicked.Add([&](const std::string&, const AdInfo&) { log.push_back("clicked"); });
  e.expanded.Add([&](const std::string&, const AdInfo&) { log.push_back("expanded"); });
  e.collapsed.Add([&](const std::string&, const AdInfo&) { log.push_back("collapsed"); });
  // Creating the banner also starts its first load; no separate load call follows.
  ads.CreateBanner(unit, BannerPosition::BottomCenter);
  ads.SetBannerBackgroundColor(unit, kClear);
  // Until the load is answered and the handler shows it, the banner does not count as visible.
  EXPECT_TRUE(_services->localAds().visibleBanners().empty());
  Seconds(1.1);
  auto views = _services->localAds().visibleBanners();
  // Guards the element access below.
  ASSERT_EQ(views.size(), 1u);
  EXPECT_EQ(views[0].background, kClear);
  EXPECT_EQ(views[0].position, BannerPosition::BottomCenter);
  // The first load ends at 1 s, the refresh starts at 11 s and ends at 12 s. The clock stands at
  // 12.6 s here, well before the next refresh at 22 s.
  Seconds(11.5);  // one refresh (10 s after the load) and its own 1 s load
  EXPECT_EQ(log, (std::vector<std::string>{"loaded", "revenuePaid", "loaded", "revenuePaid"}));
  log.clear();
  // A click reports both clicked and expanded; the collapse adds the third entry.
  _services->localAds().ClickBanner(unit);
  _services->localAds().CollapseBanner(unit);
  Frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"clicked", "expanded", "collapsed"}));
  // Hidden, it stops refreshing; shown again, it reloads.
  log.clear();
  ads.HideBanner(unit);
  // More than two refresh periods, so a refresh that was still running would leave entries.
  Seconds(25);
  EXPECT_TRUE(log.empty());
  ads.ShowBanner(unit);
  // Enough for the one-second load but far less than the refresh period, so showing the banner
  // must have started the load itself.
  Seconds(1.1);
  EXPECT_EQ(log, (std::vector<std::string>{"loaded", "revenuePaid"}));
}

}  // namespace
}  // namespace wf::test
