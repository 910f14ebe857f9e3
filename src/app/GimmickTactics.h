// GimmickTactics: what the bot does about the gimmicks of the stage in play. It feeds enemies to
// cannons, lava and spikes, throws them through glass, throws props (barrels, iron balls, drones, planks, loose maces) at
// enemies, and on stages where only gimmicks kill it leaves the enemies themselves alone.
#pragma once
#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace wf {

class World;
class Behaviour;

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
  struct Seen {
    const char* kind;
    std::string state;
    glm::vec2 screen;
    float depth;
  };
  World& _world;
  // Kept from plan to plan, so planning takes no new heap once warm.
  mutable std::vector<Seen> _gimmicks;
  mutable std::vector<Behaviour*> _all;
  mutable std::vector<glm::vec2> _enemies, _targets, _props;
};

}  // namespace wf
