/*
 * Turns game moments into named analytics events and hands them to the analytics service. The
 * event methods gather their values from arguments and save data and pass them to Send, which
 * drops the event when the world has no Services. The interstitial and reward watch events also
 * keep a stored ordinal, which is read, reported and then advanced, in that order. Awake claims
 * the single instance and registers a sender through which GameDataManager can trigger the stage
 * start event.
 */
#include "services/StatbookManager.h"

#include <cmath>
#include <string_view>
#include <vector>

#include "foundation/GameDataManager.h"
#include "foundation/SaveDataManager.h"
#include "platform/scene/World.h"
#include "platform/services/Services.h"
#include "platform/store/SettingsStore.h"

namespace wf {

Ref<StatbookManager> StatbookManager::_instance;

void StatbookManager::Describe(ComponentFields<StatbookManager>&) {}
WF_REGISTER_COMPONENT(StatbookManager)

namespace {
// A stored stage of 4 goes out as 5.
AnalyticsParam StageParam() { return {"Stage", int64_t(SaveDataManager::GetCurrentStage()) + 1}; }

const char* TrueFalse(bool b) { return b ? "True" : "False"; }

// The ad counter to report: the stored ordinal when the ad is shown, otherwise -1.
int64_t WatchCount(std::string_view key, bool isWatch) {
  // A missing key reads as 1, so the first shown ad reports 1 and CountWatch then stores 2. An ad
  // that was not shown leaves the counter as it was.
  return isWatch ? SaveDataManager::Store().GetInt(key, 1) : -1;
}
// Once the event is logged, a shown ad moves its counter on.
void CountWatch(std::string_view key, bool isWatch, int64_t reported) {
  if (isWatch) SaveDataManager::Store().SetInt(key, static_cast<int>(reported) + 1);
}
}  // namespace

void StatbookManager::Send(const std::string& name, std::initializer_list<AnalyticsParam> params) {
  Services* s = world().GetSystem<Services>();
  if (!s) return;
  _params.assign(params.begin(), params.end());
  s->analytics().LogEvent(name, _params);
}

void StatbookManager::Awake() {
  if (_instance && _instance.Get() != this) {
    world().Destroy(this);  // only the component goes
    return;
  }
  _instance = this;
  // The lambda captures nothing and looks the instance up on each call, so it does nothing while
  // there is none.
  GameDataManager::SetStageStartEventSender([] {
    if (StatbookManager* m = instance()) m->EventStageStart();
  });
}

// With one decimal, 0.25 scales to 2.5 and gives 0.2, while 0.35 scales to 3.5 and gives 0.4.
// 0.25004 scales to 2.5004, snaps to 2.5 and also gives 0.2, where plain rounding would give 0.3.
double StatbookManager::RoundHalfEven(double value, int decimals) {
  double scale = std::pow(10.0, decimals);
  // Decimal halves (0.25, 0.75) are not exact in binary, and a time summed from frame steps is a
  // little off: a scaled value within 5e-4 of a half counts as the half.
  double scaled = std::round(value * scale * 1e3) / 1e3;
  return std::nearbyint(scaled) / scale;  // the default rounding mode is to nearest, ties to even
}

void StatbookManager::EventStageStart() { Send("Stage_Start", {StageParam()}); }
void StatbookManager::EventStageClear() { Send("Stage_Clear", {StageParam()}); }
void StatbookManager::EventReStart() { Send("Stage_Restart", {StageParam()}); }

void StatbookManager::EventTapCount(int location, int is_thread, double x, double y) {
  // Coordinates keep three decimals: 0.0625 scales to 62.5 and goes out as 0.062.
  Send("Tap_Count", {StageParam(),
                     {"location", int64_t(location)},
                     {"is_thread", int64_t(is_thread)},
                     {"X_coordinate", RoundHalfEven(x, 3)},
                     {"Y_coordinate", RoundHalfEven(y, 3)}});
}

void StatbookManager::EventTapRelese(double taptime, int is_defeat, int location, int is_thread) {
  Send("Tap_Release", {StageParam(),
                       {"taptime", RoundHalfEven(taptime, 1)},
                       {"is_defeat", int64_t(is_defeat)},
                       {"location", int64_t(location)},
                       {"is_thread", int64_t(is_thread)}});
}

void StatbookManager::EventWatchInste(bool isWatch) {
  AnalyticsParam stage = StageParam();
  // Read once, before the send, so the ordinal reported is also the one CountWatch advances from.
  int64_t count = WatchCount("WatchInsteCount", isWatch);
  Send("Watch_Inste", {stage, {"CanWatch", TrueFalse(isWatch)}, {"WatchInsteCount", count}});
  CountWatch("WatchInsteCount", isWatch, count);
}

void StatbookManager::EventWatchReward(bool isWatch) {
  AnalyticsParam stage = StageParam();
  int64_t count = WatchCount("WatchRewardCount", isWatch);
  Send("Watch_Reward", {stage, {"CanWatch", TrueFalse(isWatch)}, {"WatchRewardCount", count}});
  CountWatch("WatchRewardCount", isWatch, count);
}

void StatbookManager::EventWatchBanner(bool isWatch) {
  // Banners carry no ordinal, so nothing is stored here.
  Send("Watch_Banner", {StageParam(), {"CanWatch", TrueFalse(isWatch)}});
}

void StatbookManager::EventBonusStageStart() {
  // The endless count goes out as stored, without the 1 that is added to the stage.
  Send("Bonus_Stage_Start", {StageParam(),
                             {"Bonus_Stage", int64_t(SaveDataManager::GetPlayEndlessCount())},
                             {"Life", int64_t(SaveDataManager::GetEndlessLife())}});
}

void StatbookManager::EventBonusStageFinish(int record) {
  Send("Bonus_Stage_Finish", {StageParam(),
                              {"Bonus_Stage", int64_t(SaveDataManager::GetPlayEndlessCount())},
                              {"Record", int64_t(record)}});
}

}  // namespace wf
