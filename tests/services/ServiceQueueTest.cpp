// The service mailbox: due order, tasks posted while draining, and the error boundary.
#include <stdexcept>

#include "ServicesFixture.h"
#include "platform/services/ServiceQueue.h"

namespace wf::test {
namespace {

// Drain is given the seconds that have passed. After 0.1 only the undelayed a and b are due. A
// further 0.4 reaches 0.5, where c and d run in the order they were posted.
TEST(ServiceQueue, RunsDueTasksInDueThenPostingOrder) {
  ServiceQueue q;
  std::string order;
  q.Post(
      "c", [&] { order += 'c'; }, 0.5);
  q.Post("a", [&] { order += 'a'; });
  q.Post("b", [&] { order += 'b'; });
  q.Post(
      "d", [&] { order += 'd'; }, 0.5);
  q.Drain(0.1);
  EXPECT_EQ(order, "ab");
  q.Drain(0.4);
  EXPECT_EQ(order, "abcd");
  EXPECT_EQ(q.pending(), 0u);
}

TEST(ServiceQueue, ADelayIsDueAfterTheFramesThatAddUpToIt) {
  ServiceQueue q;
  bool ran = false;
  q.Post(
      "t", [&] { ran = true; }, 3.0);
  // At 60 frames a second, 179 frames are about 2.983 s and the 180th makes 3. The task must run
  // on that frame even though 1/60 has no exact binary form.
  for (int i = 0; i < 179; ++i) q.Drain(1.0 / 60.0);
  EXPECT_FALSE(ran);
  q.Drain(1.0 / 60.0);
  EXPECT_TRUE(ran);
}

TEST(ServiceQueue, TasksPostedWhileDrainingWaitForTheNextDrain) {
  ServiceQueue q;
  int runs = 0;
  // The task posts itself again, so a drain that also ran new arrivals would never return.
  std::function<void()> again = [&] {
    ++runs;
    q.Post("again", again);
  };
  q.Post("again", again);
  q.Drain(0);
  EXPECT_EQ(runs, 1);
  q.Drain(0);
  EXPECT_EQ(runs, 2);
}

TEST(ServiceQueue, AThrowingTaskIsReportedAndTheNextStillRuns) {
  // The list of handlers is shared by the whole program. It is cleared first to drop earlier
  // handlers, and again at the end because this one refers to local variables.
  UnhandledErrors().Clear();
  std::vector<std::string> reported;
  UnhandledErrors().Add(
      [&](const std::string& message, const std::string& where) { reported.push_back(where + ": " + message); });
  ServiceQueue q;
  bool second = false;
  q.Post("ad network: rewarded hidden", [] { throw std::runtime_error("boom"); });
  q.Post("next", [&] { second = true; });
  q.Drain(0);
  EXPECT_TRUE(second);
  // The label given to Post arrives as the place of the error.
  EXPECT_EQ(reported, std::vector<std::string>{"ad network: rewarded hidden: boom"});
  UnhandledErrors().Clear();
}

}  // namespace
}  // namespace wf::test
