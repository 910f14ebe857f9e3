// Ad retry delays and analytics rounding.
#include <gtest/gtest.h>

#include "services/AdRetry.h"
#include "services/StatbookManager.h"

namespace wf {
namespace {

// Checks two plain calculations without a world: the growing delay between ad load attempts and
// the rounding of analytics values.
TEST(AdRetry, DelaysDoubleFromTwoToSixtyFourSecondsAndResetOnLoad) {
  AdRetry r;
  std::vector<float> delays;
  for (int i = 0; i < 7; ++i) delays.push_back(r.OnFailed());
  EXPECT_EQ(delays, (std::vector<float>{2, 4, 8, 16, 32, 64, 64}));
  r.OnLoaded();
  EXPECT_EQ(r.retryAttempt(), 0);
  EXPECT_EQ(r.OnFailed(), 2.0f);
  // 1.5 s and 0.5 s add up to exactly the 2 s delay, so the second tick fires.
  EXPECT_FALSE(r.Tick(1.5f));
  EXPECT_TRUE(r.Tick(0.5f));
  EXPECT_FALSE(r.Tick(10.0f)) << "fires once";
}

TEST(StatbookRounding, HalvesGoToTheEvenNeighbour) {
  // 0.25 at one decimal is 2.5 tenths and goes down to 0.2, while 0.75 is 7.5 tenths and goes up
  // to 0.8.
  struct Case {
    double value;
    int decimals;
    double expected;
  } cases[] = {{0.25, 1, 0.2},      {0.75, 1, 0.8},     {0.35, 1, 0.4},       {0.5, 3, 0.5},
               {0.12345, 3, 0.123}, {0.0125, 3, 0.012}, {1.0 / 3.0, 3, 0.333}};
  for (auto& c : cases)
    EXPECT_DOUBLE_EQ(StatbookManager::RoundHalfEven(c.value, c.decimals), c.expected) << c.value;
}

}  // namespace
}  // namespace wf
