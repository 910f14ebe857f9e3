// PointerInput: the primary pointer (mouse or first touch) of the running game. Events from the
// window, scripts, recordings and the bot are queued by Feed and sampled once per frame, so every
// reader in a frame sees the same state. Owns its scripted sources and the optional recorder.
#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/input/PointerEvent.h"
#include "platform/input/PointerSource.h"
#include "platform/input/PointerState.h"
#include "platform/scene/WorldSystem.h"

namespace wf {

class PointerRecorder;

class PointerInput final : public WorldSystem {
 public:
  static constexpr int DEFAULT_SCREEN_WIDTH = 540;
  static constexpr int DEFAULT_SCREEN_HEIGHT = 960;

  PointerInput();
  ~PointerInput() override;

  // Screen size in whole pixels (set by the app from the drawable size).
  void SetScreenSize(int width, int height);
  int screenWidth() const { return _screenWidth; }
  int screenHeight() const { return _screenHeight; }

  // Queues one event for the next sample.
  void Feed(const PointerEvent& e);

  // Adds a source polled at every sample (scripts, the bot); returns it for the caller to watch.
  template <class T>
  T& AddSource(std::unique_ptr<T> source) {
    T& ref = *source;
    _sources.push_back(std::move(source));
    return ref;
  }
  // Writes every applied event from now on; replaces an earlier recorder.
  void SetRecorder(std::unique_ptr<PointerRecorder> recorder);
  PointerRecorder* recorder() const { return _recorder.get(); }

  // Frame step 1: samples at the world's frame number and real time.
  void BeginFrame(World& world) override;
  void Shutdown(World& world) override;

  // One sample: polls the sources, then applies queued events. At most one press or release is
  // applied per sample; a later one waits for the next sample, so a tap inside one frame reads
  // as pressed in that frame and released in the next.
  void Sample(uint64_t frame, double time);

  const PointerState& state() const { return _state; }
  // (x, y, 0) in pixels.
  glm::vec3 position() const { return {_state.position, 0.0f}; }
  bool held() const { return _state.held; }
  bool pressedThisFrame() const { return _state.pressed; }
  bool releasedThisFrame() const { return _state.released; }
  // Every source has fed all it has (false when there is none).
  bool sourcesFinished() const;
  // Events fed but not yet applied.
  size_t pendingCount() const { return _queue.size(); }

 private:
  int _screenWidth = DEFAULT_SCREEN_WIDTH;
  int _screenHeight = DEFAULT_SCREEN_HEIGHT;
  PointerState _state;
  std::deque<PointerEvent> _queue;     // a long script's backlog is taken from the front
  std::vector<PointerEvent> _applied;  // this sample's events, moves coalesced, for the recorder
  std::vector<std::unique_ptr<PointerSource>> _sources;
  std::unique_ptr<PointerRecorder> _recorder;
};

}  // namespace wf
