#include "services/InAppReviewManager.h"

#include <memory>

#include "platform/scene/World.h"
#include "platform/services/Services.h"

namespace wf {

Routine InAppReviewManager::RequestReview(World& world) {
  Services* s = world.GetSystem<Services>();
  if (!s) co_return;
  IReviewService& review = s->review();
  std::shared_ptr<ReviewOperation> request = review.RequestReviewFlow();
  // Named awaiters: g++ 12 destroys a temporary awaiter holding a lambda twice across co_await.
  WaitUntil requestDone{[request] { return request->IsDone(); }};
  co_await requestDone;
  if (request->HasError()) co_return;
  std::shared_ptr<ReviewOperation> launch = review.LaunchReviewFlow(request->info());
  WaitUntil launchDone{[launch] { return launch->IsDone(); }};
  co_await launchDone;
}

}  // namespace wf
