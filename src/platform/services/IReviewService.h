// IReviewService: the in-app review flow: request it (yields review information or an error),
// then launch it with that information (completes when the flow is over; the outcome is private
// to the platform).
#pragma once
#include <memory>

#include "platform/services/ReviewOperation.h"

namespace wf {

class IReviewService {
 public:
  virtual ~IReviewService() = default;
  // Starts a request; the operation completes in a later service step.
  virtual std::shared_ptr<ReviewOperation> RequestReviewFlow() = 0;
  // Launches the flow for a successful request's information; completes when it is closed.
  virtual std::shared_ptr<ReviewOperation> LaunchReviewFlow(const ReviewInfo& info) = 0;
};

}  // namespace wf
