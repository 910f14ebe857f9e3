// LocalReviewService: in-app review on this machine. A request is recorded in services.db and
// completes in the next service step; a launch opens the rating dialog (five stars and "Not now")
// in the window and completes when the player closes it; headless it completes at once.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/services/IReviewService.h"

namespace wf {

class ServiceQueue;
class ServiceSettings;
class ServicesDatabase;

class LocalReviewService final : public IReviewService {
 public:
  LocalReviewService(ServiceQueue& queue, ServicesDatabase& db, const ServiceSettings& settings, bool headless);

  std::shared_ptr<ReviewOperation> RequestReviewFlow() override;
  std::shared_ptr<ReviewOperation> LaunchReviewFlow(const ReviewInfo& info) override;

  // The rating dialog (window only).
  bool dialogOpen() const { return _dialog != nullptr; }
  // Closes the dialog with 1–5 stars, or with none ("Not now").
  void CloseDialog(std::optional<int> stars);

  int requests() const { return _requests; }
  int launches() const { return _launches; }
  int ratings() const { return _ratings; }
  std::optional<int> lastRating() const { return _lastRating; }

 private:
  struct Pending {
    uint64_t token;
    int64_t row;  // its services.db row
    bool launched = false;
  };

  ServiceQueue& _queue;
  ServicesDatabase& _db;
  const ServiceSettings& _settings;
  bool _headless;
  uint64_t _nextToken = 1;
  std::optional<Pending> _granted;           // the request whose info may be launched
  std::shared_ptr<ReviewOperation> _dialog;  // the launch waiting for the dialog to close
  int64_t _dialogRow = 0;
  int _requests = 0, _launches = 0, _ratings = 0;
  std::optional<int> _lastRating;
};

}  // namespace wf
