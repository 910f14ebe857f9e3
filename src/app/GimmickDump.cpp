/*
 * Builds the gimmick list by walking over the world's components, keeping those that are a
 * GimmickState with a transform, and appending one hand-written JSON object for each.
 */
#include "app/GimmickDump.h"

#include <sstream>
#include <vector>

#include "platform/render/Camera.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/StateDump.h"
#include "platform/scene/World.h"
#include "stages/gimmicks/GimmickState.h"

namespace wf {

void FillGimmickDump(World& world, StateDump& dump) {
  // Set before the loop, so the entry is an empty list when no gimmick qualifies.
  dump.SetRaw("game.stage.gimmicks", "[]");
  Camera* camera = Camera::Main(world);
  std::vector<Behaviour*> all;
  world.FindComponents(all);
  for (Behaviour* b : all) {
    auto* g = dynamic_cast<GimmickState*>(b);
    Transform* t = g ? g->GimmickTransform() : nullptr;
    if (!t) continue;
    // Without a main camera the gimmick is still listed, at 0,0,0.
    glm::vec3 s = camera ? camera->WorldToScreenPoint(t->position()) : glm::vec3(0.0f);
    // Kinds and states are fixed words of ours.
    std::ostringstream out;
    out << "{\"kind\":\"" << g->GimmickKind() << "\",\"object\":" << JsonQuoted(b->gameObject().name())
        << ",\"screen\":[" << s.x << "," << s.y << "," << s.z << "],\"state\":\"" << g->GimmickStateName()
        << "\"}";
    dump.Append("game.stage.gimmicks", out.str());
  }
}

}  // namespace wf
