// GimmickTactics: what the bot does about the gimmicks of the stage in play. It feeds enemies to
// cannons, lava and spikes, throws them through glass, throws props (barrels, iron balls, drones, planks, loose maces) at
// enemies, and on stages where only gimmicks kill it leaves the enemies themselves alone.
#pragma once
#include <glm/glm.hpp>

namespace wf {

class World;

class GimmickTactics {
 public:
  enum class Advice {
    None,   // nothing gimmick-related: throw enemies as usual
    Throw,  // press at `press`, fling toward `aim`
    Wait,   // only gimmicks kill here and none is ready: touch nothing
  };

  explicit GimmickTactics(World& world) : _world(world) {}
  Advice Plan(int throwIndex, glm::vec2& press, glm::vec2& aim) const;

 private:
  World& _world;
};

}  // namespace wf
