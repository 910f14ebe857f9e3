#include "app/GameStateDump.h"

#include "bodies/Human.h"
#include "bodies/HumanChild.h"
#include "foundation/GameDataManager.h"
#include "foundation/SaveDataManager.h"
#include "platform/render/Camera.h"
#include "platform/scene/StateDump.h"
#include "platform/scene/World.h"
#include "stages/GameStage.h"

namespace wf {

namespace {
const char* PartName(HumanParts p) {
  for (auto& [name, value] : EnumNames<HumanParts>::Table())
    if (value == static_cast<int>(p)) return name;
  return "?";
}

// {"name": …, "parts": {"head": [x, y, depth], …}} for one live target.
std::string TargetJson(Human& h, Camera* camera) {
  std::string parts;
  for (auto& [name, value] : EnumNames<HumanParts>::Table()) {
    auto part = static_cast<HumanParts>(value);
    HumanChild* c = part == HumanParts::none ? nullptr : h.GetParts(part);
    if (!c || !camera) continue;
    glm::vec3 s = camera->WorldToScreenPoint(c->transform().position());
    if (!parts.empty()) parts += ",";
    parts += "\"" + std::string(PartName(part)) + "\":[" + std::to_string(s.x) + "," + std::to_string(s.y) + "," +
             std::to_string(s.z) + "]";
  }
  std::string name = h.gameObject().name();
  std::string escaped;
  for (char ch : name) {
    if (ch == '"' || ch == '\\') escaped += '\\';
    escaped += ch;
  }
  return "{\"name\":\"" + escaped + "\",\"parts\":{" + parts + "}}";
}
}  // namespace

void FillGameDump(World& world, StateDump& dump) {
  dump.Set("game.mode", static_cast<int64_t>(GameDataManager::GetGameMode()));
  dump.Set("game.state", static_cast<int64_t>(GameDataManager::GetGameState()));
  dump.Set("game.stage.number", static_cast<int64_t>(SaveDataManager::GetCurrentStage() + 1));
  dump.SetRaw("game.stage.targets", "[]");
  GameStage* stage = GameDataManager::GetStage();
  if (!stage) return;
  dump.Set("game.stage.id", stage->GetStageId());
  dump.Set("game.stage.clear", stage->IsClear());
  Camera* camera = Camera::Main(world);
  for (int i = 0; i < stage->GetHumanNum(); ++i)
    if (Human* h = stage->GetHuman(i); h && !h->IsDead()) dump.Append("game.stage.targets", TargetJson(*h, camera));
}

}  // namespace wf
