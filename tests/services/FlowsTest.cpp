// The game's service flows end to end: a rewarded ad that grants a life with its revenue
// attributed, events in the state dump, and errors escaping callbacks reaching the
// unhandled-error list while the frame goes on.
#include <stdexcept>

#include "ServicesFixture.h"
#include "platform/services/LocalAttribution.h"

namespace wf::test {
namespace {

// The tests subscribe their own handlers, start a load or show, then advance frames until the
// queued callbacks have run. Handlers capture test locals by reference, so those locals must live
// until the last frame is run.
class FlowsTest : public ServicesTest {};

TEST_F(FlowsTest, RewardedAdGrantsALifeAndItsRevenueIsAttributed) {
  // A fill rate of 1 makes the load succeed without depending on chance.
  Set("ads.fillRate", 1.0f);
  Services& s = Start();
  IAdNetwork& ads = StartAds();
  std::string unit = s.settings().RewardedAdUnit();
  int lives = 0;
  FullscreenAdEvents& e = ads.rewardedEvents();
  // The reward's amount is added, not a plain 1, so the later check on lives also proves that the
  // configured amount is one.
  e.rewardReceived.Add([&](const std::string&, const AdReward& r, const AdInfo&) { lives += r.amount; });
  e.revenuePaid.Add([&](const std::string&, const AdInfo& info) {
    s.attribution().TrackAdRevenue({s.attribution().MediationSource(), info.revenue, "USD", info.networkName,
                                    info.adUnitIdentifier, info.placement});
  });
  // Loading again from the hidden event keeps an ad in stock. The handler uses the unit it is
  // given, so it reloads the one that just closed.
  e.hidden.Add([&](const std::string& u, const AdInfo&) { ads.LoadRewardedAd(u); });
  ads.LoadRewardedAd(unit);
  // The load answers after a delay, so time must pass here before the ad can be shown.
  Seconds(1.1);
  s.analytics().LogEvent("Watch_Reward", {{"Stage", 1}, {"CanWatch", "True"}, {"WatchRewardCount", 1}});
  ads.ShowRewardedAd(unit);
  // This outlasts the ad. With no window it closes by itself, and the reload from the hidden
  // handler then needs the further 1.1 s below.
  Seconds(5.1);
  EXPECT_EQ(lives, 1);
  Seconds(1.1);
  EXPECT_TRUE(ads.IsRewardedAdReady(unit)) << "loaded again after it closed";

  auto& records = s.localAttribution().recordsThisRun();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].adUnit, unit);
  // The revenue must travel unchanged from the setting through the ad info into the attribution
  // record.
  EXPECT_DOUBLE_EQ(records[0].revenue, s.settings().Number("ads.revenue.rewarded"));

  std::string dump = s.DumpState();
  // The searched text includes the closing brackets of the event list, so it matches only if this
  // is the last event. It also fixes the parameter order and the int and text type tags.
  EXPECT_NE(dump.find("\"events\":[{\"name\":\"Watch_Reward\",\"params\":["
                      "{\"name\":\"Stage\",\"type\":\"int\",\"value\":1},"
                      "{\"name\":\"CanWatch\",\"type\":\"text\",\"value\":\"True\"},"
                      "{\"name\":\"WatchRewardCount\",\"type\":\"int\",\"value\":1}]}]"),
            std::string::npos)
      << dump;
  EXPECT_NE(dump.find("\"revenueRecords\":[{\"adUnit\":\"" + unit + "\""), std::string::npos) << dump;
}

TEST_F(FlowsTest, AnErrorInAServiceHandlerIsReportedAndTheRestStillRun) {
  Set("ads.fillRate", 1.0f);
  Services& s = Start();
  std::vector<std::string> reported;
  // The handler both collects the message and files a crash report, so one escaped error can be
  // followed into the state dump's non-fatal count.
  UnhandledErrors().Add([&](const std::string& message, const std::string&) {
    reported.push_back(message);
    s.crashReporter().RecordNonFatal("exception", message, "unhandled");
  });
  IAdNetwork& ads = StartAds();
  std::string unit = s.settings().InterstitialAdUnit();
  bool secondHandler = false, otherUnitLoaded = false;
  // The throwing handler is added before the second one on the same event. The rewarded handler
  // then shows that a different load's callback is not lost either.
  ads.interstitialEvents().loaded.Add(
      [](const std::string&, const AdInfo&) { throw std::runtime_error("handler broke"); });
  ads.interstitialEvents().loaded.Add([&](const std::string&, const AdInfo&) { secondHandler = true; });
  ads.rewardedEvents().loaded.Add([&](const std::string&, const AdInfo&) { otherUnitLoaded = true; });
  ads.LoadInterstitial(unit);
  ads.LoadRewardedAd(s.settings().RewardedAdUnit());
  Seconds(1.1);
  // Comparing the whole list proves that the error is reported exactly once.
  EXPECT_EQ(reported, std::vector<std::string>{"handler broke"});
  EXPECT_TRUE(secondHandler);
  EXPECT_TRUE(otherUnitLoaded);
  EXPECT_NE(s.DumpState().find("\"nonFatal\":1"), std::string::npos);
}

// The boundary the service handlers rely on is the frame loop's own: a throwing Update is
// reported and the next behaviour's Update still runs in the same frame.
struct Thrower : Behaviour {
  void Update() override { throw std::runtime_error("update broke"); }
};
struct Counter : Behaviour {
  int updates = 0;
  void Update() override { ++updates; }
};

TEST_F(FlowsTest, AnErrorInAnUpdateIsReportedAndTheNextUpdateRuns) {
  Start();
  std::vector<std::string> reported;
  UnhandledErrors().Add([&](const std::string& message, const std::string&) { reported.push_back(message); });
  // The throwing object is created before the counting one, so the counter's updates show that the
  // error did not end the frame.
  _world->CreateObject("a")->AddComponent<Thrower>();
  Counter* counter = _world->CreateObject("b")->AddComponent<Counter>();
  Frames(2);
  EXPECT_EQ(counter->updates, 2);
  // Two frames give two reports: a behaviour that throws is not switched off and gets its Update
  // again in the next frame.
  EXPECT_EQ(reported, (std::vector<std::string>{"update broke", "update broke"}));
}

TEST_F(FlowsTest, WithNoHandlerAnEscapedErrorIsLogged) {
  Services& s = Start();  // no handler on the unhandled-error list here
  // Counts are reset after the start, so errors logged while starting cannot be mistaken for the
  // one expected here.
  Log::ResetCounts();
  // The handler is added before Initialize, so it is in place when the event fires during the
  // frames that follow.
  s.ads().sdkInitialized().Add([] { throw std::runtime_error("nobody listens"); });
  s.ads().SetSdkKey(s.settings().SdkKey());
  s.ads().Initialize();
  Seconds(1);
  EXPECT_EQ(Log::ErrorCount(), 1);
}

}  // namespace
}  // namespace wf::test
