#include "app/GameStateDump.h"

#include "foundation/GameDataManager.h"
#include "platform/scene/StateDump.h"
#include "platform/scene/World.h"

namespace wf {

void FillGameDump(World& world, StateDump& dump) {
  dump.Set("game.mode", static_cast<int64_t>(GameDataManager::GetGameMode()));
  dump.Set("game.state", static_cast<int64_t>(GameDataManager::GetGameState()));
  dump.Set("game.catchables", static_cast<int64_t>(GameDataManager::CatchableCount()));
}

}  // namespace wf
