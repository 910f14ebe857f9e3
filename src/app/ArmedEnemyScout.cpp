/*
 * Answers each query afresh from the scene and keeps nothing between calls. Questions about one
 * enemy go through its parent object, where the action components are looked up; bullets come from
 * a search of the whole world.
 */
#include "app/ArmedEnemyScout.h"

#include "bodies/Human.h"
#include "enemies/EndlessBattleHuman.h"
#include "enemies/EnemyGunBurret.h"
#include "enemies/HumanActiveActionGunShot.h"
#include "enemies/HumanActiveActionHandler.h"
#include "platform/scene/World.h"

namespace wf {

namespace {
// Action owners and actions sit on the enemy's hub, the parent of the enemy's root.
GameObject* HubOf(const Human& human) {
  Transform* hub = human.transform().parent();
  return hub ? &hub->gameObject() : nullptr;
}
std::string StateName(EndlessBattleHumanState s) {
  for (auto& [name, value] : EnumNames<EndlessBattleHumanState>::Table())
    if (value == int(s)) return name;
  // A value missing from the name table still gives a distinct text, its number.
  return std::to_string(int(s));
}
}  // namespace

bool ArmedEnemyScout::IsShooter(const Human& human) {
  GameObject* hub = HubOf(human);
  auto* shot = hub ? hub->GetComponent<HumanActiveActionGunShot>() : nullptr;
  return shot && shot->IsHaveGun() && !human.IsDead();
}

// Caught bullets are left out as well as stalled ones.
std::vector<EnemyGunBurret*> ArmedEnemyScout::BulletsInFlight(const World& world) {
  std::vector<EnemyGunBurret*> all, flying;
  world.FindComponents(all);
  for (EnemyGunBurret* b : all)
    if (!b->IsStalled() && !b->IsCatch()) flying.push_back(b);
  return flying;
}

std::string ArmedEnemyScout::ActionState(const Human& human) {
  GameObject* hub = HubOf(human);
  if (!hub) return "none";
  // The handler wins if the hub holds both owners.
  if (auto* handler = hub->GetComponent<HumanActiveActionHandler>()) return StateName(handler->State());
  if (auto* endless = hub->GetComponent<EndlessBattleHuman>()) return StateName(endless->State());
  return "none";
}

}  // namespace wf
