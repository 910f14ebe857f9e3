// In-app review (request, launch, the rating dialog) and vibration counting.
#include "ServicesFixture.h"
#include "platform/services/LocalReviewService.h"
#include <SDL.h>

#include "platform/services/SdlHaptics.h"
#include "platform/services/ServicesDatabase.h"

namespace wf::test {
namespace {

// Review operations finish during later frames, so the tests run frames between asking and
// checking. A launch takes the information of a finished request, which fixes the order: request,
// wait, launch, wait.
class ReviewTest : public ServicesTest {
 protected:
  void WaitFor(const std::shared_ptr<ReviewOperation>& op) {
    // The limit of ten frames lets an operation that never finishes fail the checks that follow
    // instead of hanging the test.
    for (int i = 0; i < 10 && !op->IsDone(); ++i) Frames(1);
  }
};

TEST_F(ReviewTest, HeadlessRequestThenLaunchCompletesAndIsRecorded) {
  Services& s = Start(true, true);
  auto request = s.review().RequestReviewFlow();
  EXPECT_FALSE(request->IsDone()) << "asynchronous";
  Frames(1);
  ASSERT_TRUE(request->IsDone());
  ASSERT_FALSE(request->HasError());
  auto launch = s.review().LaunchReviewFlow(request->info());
  // Request and launch are each still pending when returned and complete in the next frame, so
  // callers cannot count on an immediate answer.
  EXPECT_FALSE(launch->IsDone());
  Frames(1);
  EXPECT_TRUE(launch->IsDone());
  EXPECT_FALSE(launch->HasError());
  EXPECT_FALSE(s.localReview().dialogOpen());
  EXPECT_EQ(s.database().CountReviewRequests(s.database().runId()), 1);
}

TEST_F(ReviewTest, AnUnavailableServiceAnswersTheRequestWithAnError) {
  Set("review.available", int32_t(0));
  Services& s = Start();
  auto request = s.review().RequestReviewFlow();
  WaitFor(request);
  EXPECT_TRUE(request->HasError());
  // The count covers requests made, not requests granted.
  EXPECT_EQ(s.localReview().requests(), 1) << "still recorded";
}

TEST_F(ReviewTest, LaunchNeedsTheInformationOfAGrantedRequest) {
  Services& s = Start();
  // No request has been made yet, so no number can be valid here.
  auto forged = s.review().LaunchReviewFlow(ReviewInfo{42});
  WaitFor(forged);
  EXPECT_TRUE(forged->HasError());
  auto request = s.review().RequestReviewFlow();
  WaitFor(request);
  auto launch = s.review().LaunchReviewFlow(request->info());
  WaitFor(launch);
  EXPECT_FALSE(launch->HasError());
  // The information is the same as for the launch that just succeeded; using it once spends it.
  auto again = s.review().LaunchReviewFlow(request->info());
  WaitFor(again);
  EXPECT_TRUE(again->HasError()) << "one launch per request";
}

TEST_F(ReviewTest, InTheWindowTheLaunchWaitsForTheDialog) {
  Services& s = Start(/*headless=*/false);
  // The first pass gives four stars and the second closes the dialog without a choice. Both
  // complete their launch, but the second must leave the rating count at 1 and the last rating at
  // 4.
  for (std::optional<int> choice : {std::optional<int>(4), std::optional<int>()}) {
    auto request = s.review().RequestReviewFlow();
    WaitFor(request);
    auto launch = s.review().LaunchReviewFlow(request->info());
    // Thirty frames would be plenty for a headless launch, so a launch still pending shows that it
    // waits for the dialog and not for time.
    Frames(30);
    EXPECT_TRUE(s.localReview().dialogOpen());
    EXPECT_FALSE(launch->IsDone());
    s.localReview().CloseDialog(choice);
    EXPECT_FALSE(s.localReview().dialogOpen());
    Frames(1);
    EXPECT_TRUE(launch->IsDone());
  }
  EXPECT_EQ(s.localReview().ratings(), 1);
  EXPECT_EQ(s.localReview().lastRating(), 4);
}

// A headless run opens no device for vibration, even when devices are allowed.
TEST_F(ServicesTest, AHeadlessRunProbesNoHapticDevice) {
  _world = std::make_unique<World>();
  ServicesConfig c;
  c.defaultsFile = DefaultsFile();
  c.settings = &_values;
  c.headless = true;
  c.hapticDevice = true;
  Services& s = _world->AddSystem<Services>(c);
  s.haptics().Vibrate(40);
  // SDL_WasInit returns the requested flag if that subsystem is running, so zero means vibration
  // was never started.
  EXPECT_EQ(SDL_WasInit(SDL_INIT_HAPTIC), 0u);
}

TEST_F(ServicesTest, VibrationsAreCountedAndBadDurationsIgnored) {
  Services& s = Start();
  s.haptics().Vibrate(5);
  s.haptics().Vibrate(100);
  // The two valid calls come before the reset, so the two warnings belong to the durations 0 and
  // -3. Those leave the count at 2 and the total at 5 + 100 = 105.
  Log::ResetCounts();
  s.haptics().Vibrate(0);
  s.haptics().Vibrate(-3);
  EXPECT_EQ(Log::WarningCount(), 2);
  EXPECT_EQ(s.localHaptics().count(), 2);
  EXPECT_EQ(s.localHaptics().totalMilliseconds(), 105);
  EXPECT_NE(s.DumpState().find("\"vibrations\":{\"count\":2,\"rumbles\":0,\"totalMilliseconds\":105}"),
            std::string::npos);
}

}  // namespace
}  // namespace wf::test
