/*
 * Turns a queue of raw pointer events into one steady state per frame. Feed only appends; Sample,
 * run by BeginFrame, lets the sources feed too, then consumes the queue from the front until a
 * second press or release would take effect. What took effect goes to the recorder when one is
 * set.
 */
#include "platform/input/PointerInput.h"

#include "platform/input/PointerRecorder.h"
#include "platform/scene/World.h"

namespace wf {

PointerInput::PointerInput() = default;
PointerInput::~PointerInput() = default;

// Sizes below 1 become 1, so WindowPointer can divide by the screen size when it has no window
// size.
void PointerInput::SetScreenSize(int width, int height) {
  _screenWidth = width > 0 ? width : 1;
  _screenHeight = height > 0 ? height : 1;
}

void PointerInput::Feed(const PointerEvent& e) { _queue.push_back(e); }

void PointerInput::SetRecorder(std::unique_ptr<PointerRecorder> recorder) {
  if (_recorder) _recorder->Flush();
  _recorder = std::move(recorder);
}

void PointerInput::BeginFrame(World& world) { Sample(world.time().frameCount, world.time().unscaledTime); }

void PointerInput::Shutdown(World& world) {
  if (_recorder) _recorder->Flush();
}

void PointerInput::Sample(uint64_t frame, double time) {
  // Polling comes first so that an event due this frame takes effect in this same sample.
  for (auto& s : _sources) s->Poll(frame, time, *this);

  _state.pressed = false;
  _state.released = false;
  _applied.clear();
  bool transitioned = false;
  size_t used = 0;
  for (; used < _queue.size(); ++used) {
    const PointerEvent& e = _queue[used];
    bool down = e.action == PointerAction::Down && !_state.held;
    bool up = e.action == PointerAction::Up && _state.held;
    // Queued Down, Up, Down take three samples: press, release, press. Moves queued behind the
    // waiting event wait too, which keeps their order.
    if ((down || up) && transitioned) break;  // the second change of a frame waits for the next

    glm::vec2 before = _state.position;
    _state.position = {e.x, e.y};
    if (down) {
      _state.held = _state.pressed = transitioned = true;
    } else if (up) {
      _state.held = false;
      _state.released = transitioned = true;
    }

    // What gets recorded is what took effect: a repeated down or a stray up is only a move.
    PointerAction took = down ? PointerAction::Down : up ? PointerAction::Up : PointerAction::Move;
    if (took == PointerAction::Move) {
      if (_state.position == before) continue;
      if (!_applied.empty() && _applied.back().action == PointerAction::Move) {
        _applied.back().x = e.x;
        _applied.back().y = e.y;
        continue;
      }
    }
    _applied.push_back({took, e.x, e.y});
  }
  // After a break, used is the index of the waiting event, so that event stays at the front.
  _queue.erase(_queue.begin(), _queue.begin() + static_cast<std::ptrdiff_t>(used));

  if (_recorder && !_applied.empty()) {
    for (auto& e : _applied) _recorder->Write(frame, e);
    _recorder->Flush();
  }
}

bool PointerInput::sourcesFinished() const {
  // Without this check the loop below would report an empty list as finished.
  if (_sources.empty()) return false;
  for (auto& s : _sources)
    if (!s->finished()) return false;
  return true;
}

}  // namespace wf
