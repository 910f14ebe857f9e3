/*
 * Turns the mode and state seen each frame into a list of endless runs, and prints that list with
 * the live values. AfterUpdate compares the current state with the one kept from its previous
 * call: a start opens a record, and the result state closes the newest one. Fill alters no record;
 * it reads the managers for the live values and the records for the past ones, and leaves defaults
 * where a manager is absent.
 */
#include "app/EndlessRunDump.h"

#include <cmath>
#include <sstream>

#include "endless/EndlessBattleResultUIManager.h"
#include "endless/EndlessBattleSegment.h"
#include "endless/EndlessBattleSubManager.h"
#include "foundation/GameDataManager.h"
#include "foundation/SaveDataManager.h"
#include "platform/scene/StateDump.h"
#include "platform/scene/World.h"
#include "web/InGameManager.h"

namespace wf {

namespace {
// Distances as the player sees them: whole metres, halves to even.
int64_t Metres(float d) { return static_cast<int64_t>(std::nearbyint(static_cast<double>(d))); }

}  // namespace

void EndlessRunDump::AfterUpdate(World& world) {
  const int mode = static_cast<int>(GameDataManager::GetGameMode());
  const int state = static_cast<int>(GameDataManager::GetGameState());
  const bool endless = mode == static_cast<int>(GameMode::endlessBattle);
  if (endless && _lastState == static_cast<int>(GameState::startWait) &&
      state == static_cast<int>(GameState::main)) {
    Run run;
    run.startTime = world.time().time;
    _runs.push_back(run);
  }
  // The negative endTime test lets only an open record be closed, so a second entry into the
  // result state without a new start leaves the stored score alone.
  if (endless && state == static_cast<int>(GameState::result) && _lastState != state && !_runs.empty() &&
      _runs.back().endTime < 0) {
    Run& run = _runs.back();
    run.endTime = world.time().time;
    if (InGameManager* game = InGameManager::instance()) {
      run.distance = game->EndlessBattleLastScore();
      run.newRecord = game->IsEndlessBattleNewRecord();
    }
    run.livesAfter = SaveDataManager::GetEndlessLife();
  }
  // Stored last and in every mode, because the tests above need the state of the previous call.
  _lastMode = mode;
  _lastState = state;
}

void EndlessRunDump::Fill(World& world, StateDump& dump) const {
  dump.Set("endless.distance",
           Metres(GameDataManager::GetGameMode() == GameMode::endlessBattle && InGameManager::instance()
                      ? InGameManager::instance()->EndlessBattleLastScore()
                      : 0.0f));
  dump.Set("endless.best", Metres(SaveDataManager::GetEndlessBattleBestScore()));
  dump.Set("endless.lives", static_cast<int64_t>(SaveDataManager::GetEndlessLife()));
  dump.Set("endless.gauge", static_cast<double>(SaveDataManager::GetEndlessLifeGuage()));
  // Set before the lookup, so that the key holds an empty array when there is no endless manager.
  dump.SetRaw("endless.segments", "[]");
  if (auto* run = world.FindComponent<EndlessBattleSubManager>()) {
    for (const Ref<EndlessBattleSegment>& ref : run->segmentList()) {
      const EndlessBattleSegment* s = ref.Get();
      if (!s) continue;
      std::ostringstream o;
      o << "{\"name\":" << JsonQuoted(s->gameObject().name()) << ",\"id\":" << JsonQuoted(s->GetStageId())
        << ",\"enemies\":" << s->GetHumanNum()
        << ",\"allKilled\":" << (const_cast<EndlessBattleSegment*>(s)->isAllKill() ? "true" : "false")
        << ",\"current\":" << (s == run->currentSegment() ? "true" : "false") << "}";
      dump.Append("endless.segments", o.str());
    }
    dump.Set("endless.laps", static_cast<int64_t>(run->laps()));
    dump.Set("endless.segmentsCreated", static_cast<int64_t>(run->newSegmentNo()));
  }
  // Stays "hide" when there is no result screen or its state has no entry in the name table.
  std::string result = "hide";
  if (auto* screen = world.FindComponent<EndlessBattleResultUIManager>(true))
    for (auto& [name, value] : EnumNames<ResultState>::Table())
      if (value == static_cast<int>(screen->State())) result = name;
  dump.Set("endless.result", result);
  dump.SetRaw("endless.runs", "[]");
  for (const Run& r : _runs) {
    std::ostringstream o;
    o << "{\"start\":" << r.startTime << ",\"end\":" << r.endTime << ",\"distance\":" << Metres(r.distance)
      << ",\"newRecord\":" << (r.newRecord ? "true" : "false") << ",\"livesAfter\":" << r.livesAfter << "}";
    dump.Append("endless.runs", o.str());
  }
}

}  // namespace wf
