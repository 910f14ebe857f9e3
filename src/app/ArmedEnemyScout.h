// ArmedEnemyScout: what the bot and the state dump need to know about enemies that act: whether a
// target still holds a gun, which bullets are flying at the player, and the state an enemy's
// action owner is in. Reads the scene only; owns nothing.
#pragma once
#include <string>
#include <vector>

namespace wf {

class World;
class Human;
class EnemyGunBurret;

class ArmedEnemyScout {
 public:
  // A gunman still holding its gun.
  static bool IsShooter(const Human& human);
  // Bullets not yet stalled (still flying at the player), in scene order.
  static std::vector<EnemyGunBurret*> BulletsInFlight(const World& world);
  // The enemy's action-owner state ("idle", "ActiveAction", …), "none" without an owner.
  static std::string ActionState(const Human& human);
};

}  // namespace wf
