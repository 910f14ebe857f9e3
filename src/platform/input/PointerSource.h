// PointerSource: something that produces pointer events on its own clock (a script, a bot). The
// input layer polls each source at the start of every sample, before it applies the queue.
#pragma once
#include <cstdint>

namespace wf {

class PointerInput;

class PointerSource {
 public:
  virtual ~PointerSource() = default;
  // Feeds every event due by this frame number / real time into input.
  virtual void Poll(uint64_t frame, double time, PointerInput& input) = 0;
  // True once the source has nothing more to feed (a script at its end); a bot never is.
  virtual bool finished() const { return false; }
};

}  // namespace wf
