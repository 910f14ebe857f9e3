/*
 * Runs the two-step review flow: a request yields a token, and a launch spends it. Results are
 * delivered through the service queue, so a returned operation is still unfinished when the caller
 * gets it. With a window, the launch stays open until CloseDialog(); headless, it succeeds from
 * the queue. The database row made by the request travels with the token and receives the outcome.
 */
#include "platform/services/LocalReviewService.h"

#include "platform/log/Log.h"
#include "platform/services/ServiceQueue.h"
#include "platform/services/ServiceSettings.h"
#include "platform/services/ServicesDatabase.h"

namespace wf {

LocalReviewService::LocalReviewService(ServiceQueue& queue, ServicesDatabase& db, const ServiceSettings& settings,
                                       bool headless)
    : _queue(queue), _db(db), _settings(settings), _headless(headless) {}

std::shared_ptr<ReviewOperation> LocalReviewService::RequestReviewFlow() {
  auto op = std::make_shared<ReviewOperation>();
  ++_requests;
  int64_t row = _db.InsertReviewRequest();
  std::string refusal;
  // The refusal is decided now but delivered later, so a dialog that closes in between does not
  // change the answer.
  if (_settings.Int("review.available") == 0)
    refusal = "review service unavailable";
  else if (_dialog)
    refusal = "a review flow is already showing";
  // The task captures this, so the service must outlive its queued tasks or they must be cleared
  // first.
  _queue.Post("review: request", [this, op, row, refusal] {
    if (!refusal.empty()) {
      _db.SetReviewOutcome(row, "refused: " + refusal, std::nullopt);
      op->Fail(refusal);
      return;
    }
    // A newer request replaces an earlier one that was never launched.
    _granted = Pending{_nextToken++, row};
    // Tokens start at 1, which leaves 0 free to mean none.
    op->Succeed(ReviewInfo{_granted->token});
  });
  return op;
}

std::shared_ptr<ReviewOperation> LocalReviewService::LaunchReviewFlow(const ReviewInfo& info) {
  auto op = std::make_shared<ReviewOperation>();
  if (!_granted || info.token == 0 || info.token != _granted->token) {
    Log::Warning("review: launch with review information that no pending request granted");
    _queue.Post("review: launch", [op] { op->Fail("review information is not from a granted request"); });
    return op;
  }
  int64_t row = _granted->row;
  // Clearing the grant makes a token good for one launch; a second launch with it fails. The row
  // has to be copied out before this.
  _granted.reset();
  ++_launches;
  if (_headless) {
    _queue.Post("review: launch", [this, op, row] {
      _db.SetReviewOutcome(row, "launched: no window", std::nullopt);
      op->Succeed();
    });
    return op;
  }
  // Holding the operation is what marks the dialog as open.
  _dialog = op;
  _dialogRow = row;
  return op;
}

void LocalReviewService::CloseDialog(std::optional<int> stars) {
  if (!_dialog) return;
  // A value outside 1 to 5, such as 0 or 6, is recorded as "not now" and not as a rating.
  if (stars && (*stars < 1 || *stars > 5)) stars.reset();
  auto op = std::move(_dialog);
  _dialog = nullptr;
  if (stars) {
    ++_ratings;
    _lastRating = stars;
  }
  _db.SetReviewOutcome(_dialogRow, stars ? "rated" : "not now", stars);
  _queue.Post("review: launch", [op] { op->Succeed(); });
}

}  // namespace wf
