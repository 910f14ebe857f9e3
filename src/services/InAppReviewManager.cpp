#include "services/InAppReviewManager.h"

#include <memory>

#include "platform/services/Services.h"

namespace wf {

Routine InAppReviewManager::RequestReview() {
  Services* s = Services::Current();
  if (!s) co_return;
  IReviewService& review = s->review();
  std::shared_ptr<ReviewOperation> request = review.RequestReviewFlow();
  co_await WaitUntil{[request] { return request->IsDone(); }};
  if (request->HasError()) co_return;
  std::shared_ptr<ReviewOperation> launch = review.LaunchReviewFlow(request->info());
  co_await WaitUntil{[launch] { return launch->IsDone(); }};
}

}  // namespace wf
