// Helpers shared by the tween tests: a hand-driven clock with exact binary steps (so that times
// like 0.25 s land exactly on frame boundaries) and an event log.
#pragma once
#include <string>
#include <vector>

#include "platform/tween/TweenScheduler.h"

namespace wf::test {

inline constexpr float STEP = 1.0f / 64.0f;

// Advances game and real time together by `seconds` in frames of `step`.
inline void Elapse(TweenScheduler& s, double seconds, float step = STEP) {
  int frames = static_cast<int>(seconds / step + 0.5);
  for (int i = 0; i < frames; ++i) s.Advance(step, step);
}

struct EventLog {
  std::vector<std::string> events;
  std::function<void()> Note(std::string what) {
    return [this, what] { events.push_back(what); };
  }
  int Count(const std::string& what) const {
    int n = 0;
    for (auto& e : events) n += e == what;
    return n;
  }
};

}  // namespace wf::test
