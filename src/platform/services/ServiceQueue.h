// ServiceQueue: the main-thread mailbox of the platform services. Service work and the game's
// service callbacks are posted here (from any thread, optionally after a delay) and run in the
// frame loop's service step, one at a time, each behind its own error boundary.
#pragma once
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace wf {

class ServiceQueue {
 public:
  // Runs fn once, in the first drain at least delaySeconds of service time from now. `where`
  // names the callback in unhandled-error reports.
  void Post(std::string where, std::function<void()> fn, double delaySeconds = 0);

  // Advances service time by dt and runs every task that was due and posted before this call,
  // in due-time then posting order. Tasks posted while draining wait for the next drain, so a
  // callback never runs inside another one.
  void Drain(double dt);

  double now() const { return _now; }
  size_t pending() const;
  // Drops every pending task (shutdown).
  void Clear();

 private:
  struct Task {
    double due;
    uint64_t seq;
    std::string where;
    std::function<void()> fn;
  };
  mutable std::mutex _mutex;  // a platform SDK may post from its own threads
  std::vector<Task> _tasks;
  uint64_t _nextSeq = 0;
  double _now = 0;
};

}  // namespace wf
