// InAppReviewManager: the in-app review request as a routine the in-game controller runs:
// request the review flow, and when that succeeds, launch it; a failed request ends quietly.
#pragma once
#include "platform/scene/Routine.h"

namespace wf {

class World;

class InAppReviewManager {
 public:
  static Routine RequestReview(World& world);
};

}  // namespace wf
