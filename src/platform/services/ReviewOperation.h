// ReviewOperation: one asynchronous step of the in-app review flow (a request or a launch). It
// completes in the frame loop's service step; a routine waits on IsDone() and then reads the
// error or, for a request, the review information to launch with.
#pragma once
#include <cstdint>
#include <string>

namespace wf {

struct ReviewInfo {
  uint64_t token = 0;  // 0 = none
};

class ReviewOperation {
 public:
  bool IsDone() const { return _done; }
  bool HasError() const { return _done && !_error.empty(); }
  const std::string& error() const { return _error; }
  // The information a successful request yields.
  const ReviewInfo& info() const { return _info; }

  // Used by the service that owns the operation.
  void Succeed(ReviewInfo info = {}) {
    _info = info;
    _done = true;
  }
  void Fail(std::string error) {
    _error = error.empty() ? "review failed" : std::move(error);
    _done = true;
  }

 private:
  bool _done = false;
  std::string _error;
  ReviewInfo _info;
};

}  // namespace wf
