// StageClock: the stage part of --dump-state. Watches the stage in play frame by frame and keeps,
// for every stage instance, the frames from its first frame to its clear (frames under a
// full-screen ad not counted): "stages": {"clears":
// [{stage, id, frames, seconds}], "left": [...] (stages deleted before a clear: undo, restart),
// "inPlay": {stage, id, frames, targets} or null, "medianClearSeconds"}.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/scene/WorldSystem.h"

namespace wf {

class StateDump;

class StageClock final : public WorldSystem {
 public:
  void EndFrame(World& world) override;
  void Fill(StateDump& dump) const;

  struct Run {
    int64_t stage = 0;  // stored stage number + 1, as the analytics events count it
    std::string id;
    int64_t frames = 0;
    int targets = 0;  // live targets (while in play)
  };
  const std::vector<Run>& clears() const { return _clears; }

 private:
  const void* _stage = nullptr;  // identity of the stage instance in play
  bool _inPlay = false;
  bool _cleared = false;
  Run _run;
  std::vector<Run> _clears;
  std::vector<Run> _left;
};

}  // namespace wf
