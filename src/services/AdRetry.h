// AdRetry: the load retry of one ad kind: a failed load waits 2^min(6, failures) real seconds
// (2, 4, 8, 16, 32, then 64 s each time) before the next load; a successful load resets it.
#pragma once

namespace wf {

class AdRetry {
 public:
  // A load failed: counts it and arms the timer; returns the delay in seconds.
  float OnFailed() {
    ++_retryAttempt;
    int exponent = _retryAttempt < 6 ? _retryAttempt : 6;
    _remaining = static_cast<float>(1 << exponent);
    return _remaining;
  }
  void OnLoaded() {
    _retryAttempt = 0;
    _remaining = -1;
  }
  // Advances by real seconds; true once when the delay has run out.
  bool Tick(float dt) {
    if (_remaining < 0) return false;
    _remaining -= dt;
    if (_remaining > 0) return false;
    _remaining = -1;
    return true;
  }
  int retryAttempt() const { return _retryAttempt; }
  bool waiting() const { return _remaining >= 0; }

 private:
  int _retryAttempt = 0;
  float _remaining = -1;  // < 0: no retry pending
};

}  // namespace wf
