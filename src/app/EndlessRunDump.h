// EndlessRunDump: the endless part of --dump-state. Watches the mode and state each frame and
// records every endless run (start, end, distance, new record, lives left), and reports the run
// in play: distance, best, lives, gauge, the live segments and the result screen's state.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/scene/WorldSystem.h"

namespace wf {

class StateDump;

class EndlessRunDump final : public WorldSystem {
 public:
  struct Run {
    double startTime = 0;
    double endTime = -1;  // -1: still running
    float distance = 0;
    bool newRecord = false;
    int livesAfter = 0;
  };

  void AfterUpdate(World& world) override;
  // "endless": {"distance", "best", "lives", "gauge", "segments": [...], "result", "runs": [...]}.
  void Fill(World& world, StateDump& dump) const;
  const std::vector<Run>& runs() const { return _runs; }

 private:
  std::vector<Run> _runs;
  int _lastMode = 0;
  int _lastState = -1;
};

}  // namespace wf
