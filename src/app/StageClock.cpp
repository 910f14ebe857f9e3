/*
 * Counts how many frames each stage is played and sorts the runs into cleared and left. EndFrame
 * notices a new stage by its pointer, closes the old run and starts another; Fill writes both
 * lists, the run in play and the median clear time. Seconds are frames divided by 60, not measured
 * time.
 */
#include "app/StageClock.h"

#include <algorithm>

#include <sstream>

#include "foundation/GameDataManager.h"
#include "foundation/SaveDataManager.h"
#include "platform/scene/StateDump.h"
#include "platform/scene/World.h"
#include "platform/services/Services.h"
#include "stages/GameStage.h"

namespace wf {

namespace {
constexpr double FRAME_SECONDS = 1.0 / 60.0;

// Stage ids are designer names; quotes, backslashes and control characters are dropped.
std::string Id(const std::string& id) {
  std::string out;
  for (char c : id)
    if (c != '"' && c != '\\' && static_cast<unsigned char>(c) >= 0x20) out += c;
  return out;
}

std::string RunJson(const StageClock::Run& r, bool withTargets) {
  std::ostringstream out;
  out << "{\"stage\":" << r.stage << ",\"id\":\"" << Id(r.id) << "\",\"frames\":" << r.frames
      << ",\"seconds\":" << r.frames * FRAME_SECONDS;
  if (withTargets) out << ",\"targets\":" << r.targets;
  out << "}";
  return out.str();
}

std::string List(const std::vector<StageClock::Run>& runs, bool withTargets) {
  std::string out = "[";
  for (size_t i = 0; i < runs.size(); ++i) {
    if (i) out += ',';
    out += RunJson(runs[i], withTargets);
  }
  out += ']';
  return out;
}
}  // namespace

void StageClock::EndFrame(World& world) {
  GameStage* stage = GameDataManager::GetStage();
  if (stage != _stage) {
    // A cleared run is already in _clears, so only an uncleared one counts as left.
    if (_inPlay && !_cleared) _left.push_back(_run);
    _stage = stage;
    _inPlay = stage != nullptr;
    _cleared = false;
    _run = Run{};
    if (stage) {
      _run.stage = int64_t{SaveDataManager::GetCurrentStage()} + 1;
      _run.id = stage->GetStageId();
    }
  }
  // After a clear the count stands still until the stage changes, so the result screen adds
  // nothing.
  if (!_inPlay || _cleared) return;
  // A full-screen ad covers the stage: that time is not the stage's.
  Services* services = world.GetSystem<Services>();
  if (!(services && services->overlayActive())) ++_run.frames;
  _run.targets = stage->GetHumanNum();
  // Tested after the count, so the clearing frame belongs to the run.
  if (stage->IsClear()) {
    _cleared = true;
    _clears.push_back(_run);
  }
}

void StageClock::Fill(StateDump& dump) const {
  std::ostringstream out;
  out << "{\"clears\":" << List(_clears, false) << ",\"left\":" << List(_left, true)
      << ",\"inPlay\":" << (_inPlay && !_cleared ? RunJson(_run, true) : "null") << ",\"medianClearSeconds\":";
  if (_clears.empty()) {
    out << "null";
  } else {
    std::vector<int64_t> frames;
    for (const Run& r : _clears) frames.push_back(r.frames);
    std::sort(frames.begin(), frames.end());
    size_t n = frames.size();
    // Clears of 120, 180 and 300 frames give 180, or 3 seconds; with only 120 and 180 the middle
    // two average to 150, or 2.5 seconds.
    double median = n % 2 ? frames[n / 2] : (frames[n / 2 - 1] + frames[n / 2]) / 2.0;
    out << median * FRAME_SECONDS;
  }
  out << "}";
  dump.SetRaw("stages", out.str());
}

}  // namespace wf
