/*
 * Picks the bot's next move from what is on screen. Plan projects the gimmicks and then the living
 * enemies to screen points, and gives up with None if either list is empty. It first tries to
 * throw an enemy into a sink; only on a gimmick-kill stage does it go on to throw a prop or to
 * wait. The lists are members cleared at each call, so nothing from one plan reaches the next.
 */
#include "app/GimmickTactics.h"

#include <cstring>
#include <optional>
#include <vector>

#include "app/BotScreen.h"
#include "bodies/Human.h"
#include "bodies/HumanChild.h"
#include "foundation/GameDataManager.h"
#include "platform/input/PointerInput.h"
#include "platform/render/Camera.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/World.h"
#include "stages/GameStage.h"
#include "stages/gimmicks/GimmickState.h"

namespace wf {

namespace {
template <class Seen>
bool Is(const Seen& s, const char* kind) {
  // Compares the text, since equal kinds need not share one pointer.
  return std::strcmp(s.kind, kind) == 0;
}

// The nearest on-screen point of `to` from `from`.
std::optional<glm::vec2> Nearest(const std::vector<glm::vec2>& to, glm::vec2 from) {
  // Stays empty only when `to` is empty; both callers check that first and so dereference the
  // result directly.
  std::optional<glm::vec2> best;
  for (glm::vec2 p : to)
    if (!best || glm::distance(p, from) < glm::distance(*best, from)) best = p;
  return best;
}
}  // namespace

GimmickTactics::Advice GimmickTactics::Plan(int throwIndex, glm::vec2& press, glm::vec2& aim) const {
  GameStage* stage = GameDataManager::GetStage();
  Camera* camera = Camera::Main(_world);
  if (!stage || !camera) return Advice::None;
  const glm::vec2 size = bot::ScreenSize(_world);

  std::vector<Seen>& gimmicks = _gimmicks;
  std::vector<Behaviour*>& all = _all;
  gimmicks.clear();
  all.clear();
  _world.FindComponents(all);
  for (Behaviour* b : all) {
    auto* g = dynamic_cast<GimmickState*>(b);
    Transform* t = g ? g->GimmickTransform() : nullptr;
    if (!t || !b->gameObject().activeInHierarchy()) continue;
    glm::vec3 s = camera->WorldToScreenPoint(t->position());
    if (bot::OnScreen(s, size)) gimmicks.push_back({g->GimmickKind(), g->GimmickStateName(), glm::vec2(s), s.z});
  }
  if (gimmicks.empty()) return Advice::None;

  std::vector<glm::vec2>& enemies = _enemies;
  enemies.clear();
  for (int i = 0; i < stage->GetHumanNum(); ++i) {
    Human* h = stage->GetHuman(i);
    if (!h || h->IsDead()) continue;
    // One point per enemy: the first of body, waist and head that is active and on screen. An
    // enemy whose body is off screen can still be gripped by the waist or head.
    for (HumanParts part : {HumanParts::body, HumanParts::waist, HumanParts::head}) {
      HumanChild* c = h->GetParts(part);
      if (!c || !c->gameObject().activeInHierarchy()) continue;
      glm::vec3 s = camera->WorldToScreenPoint(c->transform().position());
      if (bot::OnScreen(s, size)) {
        enemies.emplace_back(s);
        break;
      }
    }
  }
  if (enemies.empty()) return Advice::None;

  // Enemies go where a gimmick kills them: into a cannon's mouth, into lava, onto spikes.
  // A pane of glass does not kill, but an enemy thrown through it lands hard all the same.
  for (const char* sink : {"GimmickCannonSky", "GimmickMagma", "Needle", "BreakableGlass"}) {
    // The order of the kinds is the preference: one armed cannon on screen wins over a nearer pane
    // of glass.
    std::vector<glm::vec2>& targets = _targets;
    targets.clear();
    for (const Seen& g : gimmicks)
      if (Is(g, sink) && (g.state == "armed" || g.state == "intact")) targets.push_back(g.screen);
    if (targets.empty()) continue;
    // The throw index walks through the enemies in turn, so one that cannot be moved does not hold
    // up the bot. With 3 enemies, throw 4 takes 4 % 3 = 1, the second.
    press = enemies[static_cast<size_t>(throwIndex) % enemies.size()];
    aim = *Nearest(targets, press);
    return Advice::Throw;
  }

  // Props go at the enemies.
  std::vector<glm::vec2>& props = _props;
  props.clear();
  for (const Seen& g : gimmicks) {
    // Balls, drones and scaffolds count as ready in whatever state they are; a barrel must be
    // armed and a mace loose.
    const bool ready = (Is(g, "BomBarret") && g.state == "armed") || Is(g, "IronBall") || Is(g, "Drone") ||
                       Is(g, "scaffold") || (Is(g, "Mace") && g.state == "loose");
    if (ready) props.push_back(g.screen);
  }
  if (!props.empty() && GameDataManager::IsGimmickKill()) {
    press = props[static_cast<size_t>(throwIndex) % props.size()];
    aim = *Nearest(enemies, press);
    return Advice::Throw;
  }
  // Nothing but gimmicks kills here: wait for one (a chute's next barrel) rather than waste throws.
  if (GameDataManager::IsGimmickKill()) return Advice::Wait;
  return Advice::None;
}

}  // namespace wf
