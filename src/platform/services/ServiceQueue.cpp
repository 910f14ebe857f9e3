/*
 * Holds timed tasks and runs the due ones from Drain(), which also advances the clock that delays
 * are measured against.
 */
#include "platform/services/ServiceQueue.h"

#include <algorithm>
#include <exception>

#include "platform/scene/World.h"

namespace wf {

void ServiceQueue::Post(std::string where, std::function<void()> fn, double delaySeconds) {
  std::lock_guard lock(_mutex);
  // The due time is absolute: a 3 s delay posted at time 10 is due at 13. Negative delays count as
  // zero.
  _tasks.push_back(Task{_now + std::max(0.0, delaySeconds), _nextSeq++, std::move(where), std::move(fn)});
}

void ServiceQueue::Drain(double dt) {
  // Due tasks move to this local list so that they run with the mutex released; a task that calls
  // Post() would otherwise deadlock.
  std::vector<Task> due;
  {
    std::lock_guard lock(_mutex);
    _now += std::max(0.0, dt);
    // The epsilon keeps a 3 s delay due after 180 frames of 1/60 s despite rounding.
    auto split =
        std::stable_partition(_tasks.begin(), _tasks.end(), [&](const Task& t) { return t.due > _now + 1e-9; });
    due.assign(std::make_move_iterator(split), std::make_move_iterator(_tasks.end()));
    _tasks.erase(split, _tasks.end());
  }
  // Equal due times fall back to the sequence number, which keeps posting order.
  std::sort(due.begin(), due.end(),
            [](const Task& a, const Task& b) { return a.due != b.due ? a.due < b.due : a.seq < b.seq; });
  for (Task& t : due) {
    try {
      t.fn();
    } catch (const std::exception& e) {
      ReportException(e.what(), t.where);
    } catch (...) {
      ReportException("unknown exception", t.where);
    }
  }
}

size_t ServiceQueue::pending() const {
  std::lock_guard lock(_mutex);
  return _tasks.size();
}

void ServiceQueue::Clear() {
  std::lock_guard lock(_mutex);
  _tasks.clear();
}

}  // namespace wf
