/*
 * Writes the game's part of the state dump, down to the screen position of each live target's body
 * parts. FillGameDump goes from values that need no stage to those that do, and stops between the
 * two when there is none. TargetJson assembles its JSON by hand, so an edit there must keep commas
 * and brackets balanced.
 */
#include "app/GameStateDump.h"

#include <iomanip>
#include <sstream>

#include "app/ArmedEnemyScout.h"
#include "app/GimmickDump.h"

#include "bodies/Human.h"
#include "bodies/HumanChild.h"
#include "foundation/GameDataManager.h"
#include "foundation/SaveDataManager.h"
#include "platform/render/Camera.h"
#include "platform/scene/StateDump.h"
#include "platform/scene/World.h"
#include "stages/GameStage.h"
#include "ui/StageFeedback.h"
#include "web/Player.h"

namespace wf {

namespace {
// {"name": …, "parts": {"head": [x, y, depth], …}} for one live target: pixels from the
// bottom-left, depth along the camera's view.
std::string TargetJson(Human& h, Camera* camera) {
  std::ostringstream out;
  out << "{\"name\":" << JsonQuoted(h.gameObject().name()) << ",\"parts\":{";
  bool first = true;
  for (auto& [name, value] : EnumNames<HumanParts>::Table()) {
    auto part = static_cast<HumanParts>(value);
    HumanChild* c = part == HumanParts::none ? nullptr : h.GetParts(part);
    if (!c || !camera) continue;
    glm::vec3 s = camera->WorldToScreenPoint(c->transform().position());
    // A flag places the commas because parts can be skipped: the first one written gets none,
    // whatever its place in the table.
    out << (first ? "" : ",") << JsonQuoted(name) << ":[" << s.x << "," << s.y << "," << s.z << "]";
    first = false;
  }
  out << "},\"action\":" << JsonQuoted(ArmedEnemyScout::ActionState(h))
      << ",\"armed\":" << (ArmedEnemyScout::IsShooter(h) ? "true" : "false") << "}";
  return out.str();
}
}  // namespace

void FillGameDump(World& world, StateDump& dump) {
  dump.Set("game.mode", static_cast<int64_t>(GameDataManager::GetGameMode()));
  dump.Set("game.state", static_cast<int64_t>(GameDataManager::GetGameState()));
  // The stored stage counts from zero, so 4 is printed as 5.
  dump.Set("game.stage.number", static_cast<int64_t>(SaveDataManager::GetCurrentStage()) + 1);
  // Set before the early return, so the key holds an empty list even without a stage.
  dump.SetRaw("game.stage.targets", "[]");
  dump.Set("game.bulletsInFlight", static_cast<int64_t>(ArmedEnemyScout::BulletsInFlight(world).size()));
  if (Player* player = GameDataManager::GetPlayer()) {
    for (auto& [name, value] : EnumNames<PlayerState>::Table())
      if (value == int(player->State())) dump.Set("game.player.state", name);
    dump.Set("game.player.down", player->isDown());
    dump.Set("game.player.knockDowns", static_cast<int64_t>(player->KnockDowns()));
  }
  StageFeedback::Dump(world, dump);
  GameStage* stage = GameDataManager::GetStage();
  if (!stage) return;
  dump.Set("game.stage.id", stage->GetStageId());
  dump.Set("game.stage.clear", stage->IsClear());
  FillGimmickDump(world, dump);
  // Without a camera each target is still listed, but with empty parts.
  Camera* camera = Camera::Main(world);
  for (int i = 0; i < stage->GetHumanNum(); ++i)
    if (Human* h = stage->GetHuman(i); h && !h->IsDead())
      dump.Append("game.stage.targets", TargetJson(*h, camera));
}

}  // namespace wf
