// StatbookManager: builds every analytics event of the game (stage progress, touches, ad
// attempts, endless runs); its callers decide when. "Stage" (stored stage + 1) leads every event.
// A scene singleton: a second copy removes only itself.
#pragma once
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Reflection.h"
#include "platform/services/IAnalytics.h"

namespace wf {

class StatbookManager : public Behaviour {
  WF_COMPONENT(StatbookManager)

 public:
  static StatbookManager* instance() { return _instance.Get(); }

  void EventStageStart();
  void EventStageClear();
  void EventReStart();
  void EventTapCount(int location, int is_thread, double X_coordinate, double Y_coordinate);
  void EventTapRelese(double taptime, int is_defeat, int location, int is_thread);
  void EventWatchInste(bool isWatch);
  void EventWatchReward(bool isWatch);
  void EventWatchBanner(bool isWatch);
  void EventBonusStageStart();
  void EventBonusStageFinish(int record);
  // Impacts of body parts: nothing is sent.
  // Rounds half to even at the given number of decimals (touch coordinates, tap time).
  static double RoundHalfEven(double value, int decimals);

 protected:
  void Awake() override;

 private:
  void Send(const std::string& name, std::initializer_list<AnalyticsParam> params);

  static Ref<StatbookManager> _instance;
  std::vector<AnalyticsParam> _params;  // each event's list, its room kept for the next one
};

}  // namespace wf
