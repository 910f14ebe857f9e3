// The events of a run as the state dump sees them: read back from services.db, this run's only,
// in the order logged, values exactly as given.
#include "ServicesFixture.h"
#include "platform/services/LocalAnalytics.h"

namespace wf::test {
namespace {

using Params = std::vector<AnalyticsParam>;

class AnalyticsReadBackTest : public ServicesTest {};

TEST_F(AnalyticsReadBackTest, ThisRunsEventsComeBackFromTheDatabaseInOrder) {
  {
    Services& s = Start(true, /*persistent=*/true);
    ASSERT_TRUE(s.analytics().LogEvent("Stage_Start", {{"Stage", 9}}));
    Frames(1);
  }
  _world.reset();
  Services& s = Start(true, /*persistent=*/true);
  const std::vector<std::pair<std::string, Params>> logged = {
      {"Tap_Count", {{"X_coordinate", 0.1 + 0.2}, {"CanWatch", "True"}, {"big", int64_t(1) << 40}}},
      {"Stage_Start", {{"Stage", 1}}},
      {"Stage_Clear", {}},
  };
  for (size_t i = 0; i < logged.size(); ++i) {
    ASSERT_TRUE(s.analytics().LogEvent(logged[i].first, logged[i].second));
    if (i == 1) Frames(1);  // committed and uncommitted rows read back alike
  }
  ASSERT_FALSE(s.analytics().LogEvent("9bad", {}));  // refused: never stored, never listed
  const auto events = s.localAnalytics().eventsThisRun();
  ASSERT_EQ(events.size(), logged.size()) << "the earlier run's event is not this run's";
  for (size_t i = 0; i < logged.size(); ++i) {
    SCOPED_TRACE(logged[i].first);
    EXPECT_EQ(events[i].name, logged[i].first);
    ASSERT_EQ(events[i].params.size(), logged[i].second.size());
    for (size_t k = 0; k < logged[i].second.size(); ++k) {
      EXPECT_EQ(events[i].params[k].name, logged[i].second[k].name);
      EXPECT_EQ(events[i].params[k].value, logged[i].second[k].value);
    }
  }
}

}  // namespace
}  // namespace wf::test
