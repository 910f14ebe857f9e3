// Start-up glue and the ad flows on the local ad network: the rewarded relays across scene
// reloads, the 30-second interstitial rule, failed interstitial shows, the watch counters, the
// rewarded success/failure handlers and the unhandled-error report.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <variant>

#include "foundation/GameDataManager.h"
#include "foundation/GameMainManager.h"
#include "foundation/SaveDataManager.h"
#include "foundation/TimeManager.h"
#include "platform/log/Log.h"
#include "platform/scene/World.h"
#include "platform/services/LocalAnalytics.h"
#include "platform/services/LocalCrashReporter.h"
#include "platform/services/Services.h"
#include "platform/store/SettingsStore.h"
#include "services/AdsGameEventManager.h"
#include "services/InterstitialAdManager.h"
#include "services/RewardedAdManager.h"
#include "services/StatbookManager.h"

namespace wf {
namespace {

// Runs the start-up and ad managers in a world with the local services, and reads the outcome from
// analytics events, stored counters and handler calls. SetUp resets the hub, sets the store and
// adds Services before it creates the StatbookManager that sends the events. Most tests start no
// ad SDK and call the managers directly; StartRewarded and WaitRewardedReady serve the one that
// shows a rewarded ad. TearDown takes the world down first, while the store is still current.
class StartupAdsTest : public ::testing::Test {
 protected:
  static constexpr float DT = 1.0f / 60.0f;

  void SetUp() override {
    GameDataManager::ResetForTests();
    SettingsStore::SetCurrent(&store);
    values["services.ads.fillRate"] = 1.0f;
    world = std::make_unique<World>();
    ServicesConfig cfg;
    cfg.defaultsFile = std::string(WEBFLING_SOURCE_ASSETS) + "/services.json";
    // Services gets a pointer to values, so a test can change a setting while the world is
    // running.
    cfg.settings = &values;
    cfg.hapticDevice = false;
    services = &world->AddSystem<Services>(cfg);
    world->CreateObject("Statbook")->AddComponent<StatbookManager>();
  }
  void TearDown() override {
    world.reset();
    SettingsStore::SetCurrent(nullptr);
    GameDataManager::ResetForTests();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world->Frame(DT);
  }
  // The last event of that name: a parameter as text ("" when absent).
  std::string Param(const std::string& event, const std::string& name) const {
    const auto& events = services->localAnalytics().eventsThisRun();
    // Searches from the newest event back and stops at the first with that name. If it lacks the
    // parameter the answer is "", not a value from an older event.
    for (auto it = events.rbegin(); it != events.rend(); ++it) {
      if (it->name != event) continue;
      for (auto& p : it->params) {
        if (p.name != name) continue;
        // Only integers and strings are turned into text; a parameter of another type also ends as
        // "".
        if (auto* i = std::get_if<int64_t>(&p.value)) return std::to_string(*i);
        if (auto* s = std::get_if<std::string>(&p.value)) return *s;
      }
      return "";
    }
    return "";
  }
  int EventCount(const std::string& event) const {
    int n = 0;
    // Each match adds 1. The list covers the whole run, so earlier events of the same test count
    // too.
    for (auto& e : services->localAnalytics().eventsThisRun()) n += e.name == event;
    return n;
  }
  // Starts the ad SDK and sets rewarded ads up, as the interstitial manager does.
  RewardedAdManager* StartRewarded() {
    // The manager exists before the SDK starts. The key and user id are set before Initialize, and
    // rewarded ads are set up only after the wait for the SDK.
    auto* rewarded = world->CreateObject("Rewarded")->AddComponent<RewardedAdManager>();
    IAdNetwork& ads = services->ads();
    ads.SetSdkKey(services->settings().SdkKey());
    ads.SetUserId("USER_ID");
    ads.Initialize();
    // At most 600 frames, which is 10 s of game time, so a start that never completes cannot hang
    // the test.
    for (int i = 0; i < 600 && !ads.IsInitialized(); ++i) Frames(1);
    rewarded->InitializeRewardedAds();
    return rewarded;
  }
  bool WaitRewardedReady() {
    // Looks before stepping, so an ad that is already loaded costs no frame. Gives up with false
    // after 600 frames.
    for (int i = 0; i < 600; ++i) {
      if (services->ads().IsRewardedAdReady(services->settings().RewardedAdUnit())) return true;
      Frames(1);
    }
    return false;
  }

  SettingsStore store{""};
  ServiceSettings::Values values;
  std::unique_ptr<World> world;
  Services* services = nullptr;
};

TEST_F(StartupAdsTest, ALoadedRewardedAdIsAnnouncedOnceAfterSceneReloads) {
  // This object stays through the reloads; only the GameMain object is replaced.
  auto* rewarded = world->CreateObject("Rewarded")->AddComponent<RewardedAdManager>();
  GameObject* main = world->CreateObject("GameMain");
  main->AddComponent<GameMainManager>();
  Frames(1);
  // Two reloads: each new game scene wires the relay again.
  for (int reload = 0; reload < 2; ++reload) {
    world->Destroy(main);
    // Lets the old manager go before the new one appears, since a second GameMainManager alive at
    // the same time removes itself.
    Frames(1);
    main = world->CreateObject("GameMain");
    main->AddComponent<GameMainManager>();
    Frames(1);
  }
  GameObject* listener = world->CreateObject("endlessButton");
  int announced = 0;
  AdsGameEventManager::AddOnRewardLoaded(listener, [&] { ++announced; });
  // Called directly in place of the ad network. Three starts have wired the relay by now, and
  // stacked relays would announce the ad three times.
  rewarded->OnRewardedAdLoadedEvent(AdInfo{});
  EXPECT_EQ(announced, 1);
}

TEST_F(StartupAdsTest, InterstitialIsDueOnlyOnceThirtySecondsHavePassed) {
  auto* time = world->CreateObject("Time")->AddComponent<TimeManager>();
  world->CreateObject("Inste")->AddComponent<InterstitialAdManager>();
  auto* main = world->CreateObject("GameMain")->AddComponent<GameMainManager>();
  Frames(1);
  GameObject* owner = world->CreateObject("controller");
  int stageStarts = 0;
  GameDataManager::AddOnStageStart(owner, [&] { ++stageStarts; });

  // Just below the limit of 30 s, with a stage start owed.
  time->elapsedTime = 29.9f;
  GameDataManager::SetWaitEventStageStart(true);
  main->TryShowInterstitialAd();
  EXPECT_EQ(stageStarts, 1) << "no ad due: the owed stage start goes at once";
  EXPECT_EQ(EventCount("Watch_Inste"), 0);
  // No ad was due, so the count goes on from 29.9 instead of restarting.
  EXPECT_FLOAT_EQ(time->elapsedTime, 29.9f);

  // Due, but nothing loaded (the SDK was never started here): the watch event says so, the
  // counter stays, the stage start still goes and the count restarts.
  time->elapsedTime = 30.0f;
  GameDataManager::SetWaitEventStageStart(true);
  main->TryShowInterstitialAd();
  EXPECT_EQ(Param("Watch_Inste", "CanWatch"), "False");
  // -1 is reported in place of the count when no ad could be watched.
  EXPECT_EQ(Param("Watch_Inste", "WatchInsteCount"), "-1");
  // The default of 1 matches the first count, so this holds whether the key is unset or still 1.
  EXPECT_EQ(store.GetInt("WatchInsteCount", 1), 1);
  EXPECT_EQ(stageStarts, 2);
  EXPECT_FLOAT_EQ(time->elapsedTime, 0.0f);
}

TEST_F(StartupAdsTest, ADuplicateGameMainManagerRemovesItself) {
  auto* first = world->CreateObject("GameMain")->AddComponent<GameMainManager>();
  GameObject* dup = world->CreateObject("GameMain2");
  dup->AddComponent<GameMainManager>();
  // Taken before the frame in which the duplicate destroys itself, as the plain pointer may not be
  // used after that.
  Ref<GameObject> dupRef(dup);
  Frames(1);
  EXPECT_FALSE(dupRef);
  EXPECT_EQ(GameMainManager::instance(), first);
}

TEST_F(StartupAdsTest, WatchCountersStartAtOneAndMoveOnlyWhenShown) {
  StatbookManager* stats = StatbookManager::instance();
  ASSERT_NE(stats, nullptr);
  stats->EventWatchInste(true);
  EXPECT_EQ(Param("Watch_Inste", "CanWatch"), "True");
  // The event carries the count before it is raised: 1 is reported and 2 is stored for the next
  // show.
  EXPECT_EQ(Param("Watch_Inste", "WatchInsteCount"), "1");
  EXPECT_EQ(store.GetInt("WatchInsteCount", 1), 2);
  stats->EventWatchInste(false);
  EXPECT_EQ(Param("Watch_Inste", "WatchInsteCount"), "-1");
  EXPECT_EQ(store.GetInt("WatchInsteCount", 1), 2);
  stats->EventWatchReward(true);
  stats->EventWatchReward(true);
  // Two shows report 1 and then 2; Param reads the newer one, and 3 is stored.
  EXPECT_EQ(Param("Watch_Reward", "WatchRewardCount"), "2");
  EXPECT_EQ(store.GetInt("WatchRewardCount", 1), 3);
}

TEST_F(StartupAdsTest, RewardedNotReadyFailsAtOnce) {
  RewardedAdManager* rewarded = world->CreateObject("Rewarded")->AddComponent<RewardedAdManager>();
  Frames(1);
  int ok = 0, fail = 0;
  // The SDK was not started, so no ad is ready. The failure handler runs inside this call, without
  // a frame.
  rewarded->ShowReward([&] { ++ok; }, [&] { ++fail; });
  EXPECT_EQ(ok, 0);
  EXPECT_EQ(fail, 1);
  EXPECT_EQ(Param("Watch_Reward", "CanWatch"), "False");
  EXPECT_EQ(Param("Watch_Reward", "WatchRewardCount"), "-1");
}

TEST_F(StartupAdsTest, RewardedShowCallsExactlyOneHandler) {
  // Set before the SDK starts, so it already applies to the first ad.
  values["services.ads.rewardedCloseEarlySeconds"] = 1.0f;  // the first ad is closed early
  RewardedAdManager* rewarded = StartRewarded();
  ASSERT_TRUE(WaitRewardedReady());
  int ok1 = 0, fail1 = 0;
  rewarded->ShowReward([&] { ++ok1; }, [&] { ++fail1; });
  // 480 frames are 8 s, time for the ad to be shown and closed.
  Frames(60 * 8);
  EXPECT_EQ(ok1, 0);
  EXPECT_EQ(fail1, 1);

  values["services.ads.rewardedCloseEarlySeconds"] = -1.0f;  // watched to the end
  // The shown ad is used up, so a further one has to load before the second show.
  ASSERT_TRUE(WaitRewardedReady());
  int ok2 = 0, fail2 = 0;
  rewarded->ShowReward([&] { ++ok2; }, [&] { ++fail2; });
  Frames(60 * 8);
  EXPECT_EQ(ok2, 1);
  EXPECT_EQ(fail2, 0);
  // The second show must not call the first pair of handlers again.
  EXPECT_EQ(ok1 + fail1, 1) << "the first show's handlers are gone";
}

TEST_F(StartupAdsTest, AdRevenueIsMinusOneBeforeAnyLoad) {
  auto* inste = world->CreateObject("Inste")->AddComponent<InterstitialAdManager>();
  // -1 marks that no ad has been loaded and so no revenue is known.
  EXPECT_EQ(inste->GetAdRevenue(), -1.0);
  AdInfo info;
  info.revenue = 0.0125;
  inste->OnInterstitialLoadedEvent(info);
  // The value is the ad's revenue times 1000: 0.0125 becomes 12.5.
  EXPECT_DOUBLE_EQ(inste->GetAdRevenue(), 12.5);
}

// An interstitial that cannot be shown (display failure, or an error while showing) still
// sends the owed stage start, once.
TEST_F(StartupAdsTest, AFailedInterstitialShowStillSendsTheOwedStageStart) {
  auto* inste = world->CreateObject("Inste")->AddComponent<InterstitialAdManager>();
  Frames(1);
  GameObject* owner = world->CreateObject("controller");
  int stageStarts = 0;
  GameDataManager::AddOnStageStart(owner, [&] { ++stageStarts; });
  GameDataManager::SetWaitEventStageStart(true);
  // Called directly in place of the ad network; no ad has to be loaded for it.
  inste->OnInterstitialAdFailedToDisplayEvent();
  EXPECT_EQ(stageStarts, 1);
  inste->OnInterstitialAdFailedToDisplayEvent();
  EXPECT_EQ(stageStarts, 1) << "nothing owed any more";
}

TEST(InterstitialShowError, AnErrorWhileShowingIsLoggedAndTheStageStartStillGoes) {
  // This test has no fixture, so it resets the hub itself, before the world exists and again after
  // it is gone.
  GameDataManager::ResetForTests();
  {
    World w;  // no ad services: showing fails
    auto* inste = w.CreateObject("Inste")->AddComponent<InterstitialAdManager>();
    GameObject* owner = w.CreateObject("controller");
    int stageStarts = 0;
    GameDataManager::AddOnStageStart(owner, [&] { ++stageStarts; });
    GameDataManager::SetWaitEventStageStart(true);
    // The error count runs on across tests, so only its increase is compared.
    int errors = Log::ErrorCount();
    inste->ShowAd();
    EXPECT_EQ(Log::ErrorCount(), errors + 1);
    // The stage start goes out within ShowAd itself; no frame is run.
    EXPECT_EQ(stageStarts, 1);
    EXPECT_FALSE(GameDataManager::WaitEventStageStart());
  }
  GameDataManager::ResetForTests();
}

// Without a settings store the start stops with a clear error instead of playing on a store
// nobody keeps: no progress is read, no ads are wired, and reading the store throws.
TEST(StartWithoutStore, StopsWithAClearError) {
  GameDataManager::ResetForTests();
  // Also without a fixture: states outright that there is no current store.
  SettingsStore::SetCurrent(nullptr);
  // A plain try block is used because the text of the error is checked as well as its type.
  try {
    SaveDataManager::Store();
    ADD_FAILURE() << "Store() handed out a store";
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), SaveDataManager::NO_STORE);
  }
  World w;
  w.CreateObject("GameMain")->AddComponent<GameMainManager>();
  const int errors = Log::ErrorCount();
  // The log must echo to stderr, or the capture below would have no message to search.
  Log::SetEchoToStderr(true);
  testing::internal::CaptureStderr();
  // The start runs in this first frame, so the capture encloses just that.
  w.Frame(1.0f / 60.0f);
  const std::string err = testing::internal::GetCapturedStderr();
  // Puts the echo back to what the environment variable asks for, so later tests are not affected.
  Log::SetEchoToStderr(std::getenv("WEBFLING_TEST_LOG") != nullptr);
  EXPECT_EQ(Log::ErrorCount(), errors + 1);
  EXPECT_NE(err.find("The game does not start: no settings store"), std::string::npos) << err;
  int ok = 0, fail = 0;
  AdsGameEventManager::OnShowRewardAd([&] { ++ok; }, [&] { ++fail; });
  // Neither handler may run. A wired relay would have called the failure handler even without a
  // rewarded manager, as the next test shows.
  EXPECT_EQ(ok + fail, 0) << "rewarded ads were wired although the start stopped";
  GameDataManager::ResetForTests();
}

// A rewarded request goes through the start-up relay to the rewarded manager; without one the
// failure handler answers it at once.
TEST_F(StartupAdsTest, RewardedRequestsReachTheManagerOrFailWithoutOne) {
  GameObject* main = world->CreateObject("GameMain");
  main->AddComponent<GameMainManager>();
  Frames(1);
  int ok = 0, fail = 0;
  AdsGameEventManager::OnShowRewardAd([&] { ++ok; }, [&] { ++fail; });
  EXPECT_EQ(ok, 0);
  EXPECT_EQ(fail, 1);
  // No event was sent, so the failure came from the relay and not from a rewarded manager.
  EXPECT_EQ(EventCount("Watch_Reward"), 0);

  // Created after the start, yet the next request reaches it: the relay does not depend on the
  // manager being there first.
  world->CreateObject("Rewarded")->AddComponent<RewardedAdManager>();
  Frames(1);
  AdsGameEventManager::OnShowRewardAd([&] { ++ok; }, [&] { ++fail; });
  EXPECT_EQ(fail, 2) << "nothing loaded yet";
  // This event shows that the second failure came from the manager itself.
  EXPECT_EQ(Param("Watch_Reward", "CanWatch"), "False");
}

// Every game scene installs the unhandled-error report; an error is still logged once, not once
// per scene loaded so far.
TEST_F(StartupAdsTest, UnhandledErrorsAreLoggedOnceWhateverTheNumberOfLoads) {
  GameObject* main = world->CreateObject("GameMain");
  main->AddComponent<GameMainManager>();
  Frames(1);
  world->Destroy(main);
  Frames(1);
  // The second start in this world, which installs the error report again.
  world->CreateObject("GameMain")->AddComponent<GameMainManager>();
  Frames(1);
  // Keeps the deliberate error out of the test output; the error count still rises.
  Log::SetEchoToStderr(false);
  int errors = Log::ErrorCount();
  // Taken as a starting value, so only the report caused by the next call is measured.
  int reports = services->localCrashReporter().nonFatalCount();
  ReportException("boom", "test");
  // Read before the echo is switched back on and before any check runs.
  int logged = Log::ErrorCount() - errors;
  Log::SetEchoToStderr(true);
  EXPECT_EQ(logged, 1);
  // The crash reporter must also receive the error exactly once, despite the two installs.
  EXPECT_EQ(services->localCrashReporter().nonFatalCount(), reports + 1);
}

}  // namespace
}  // namespace wf
