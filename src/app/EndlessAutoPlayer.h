// EndlessAutoPlayer: the bot behind --autoplay-endless. Presses the endless button whenever it
// offers a run, taps to start the run, fights each stop by flinging the live enemies of the
// segments ahead (slower the longer a run lasts, so every run ends), presses continue on the
// result screen, and plays the stages (as --autoplay does) while the button offers nothing.
// Feeds the same pointer input as a player.
#pragma once
#include <cstdint>
#include <optional>
#include <random>

#include <glm/glm.hpp>

#include "app/AutoPlayer.h"
#include "platform/input/PointerSource.h"

namespace wf {

class World;
class Component;

class EndlessAutoPlayer final : public PointerSource {
 public:
  // Enemies farther than this from the rig are left for later.
  static constexpr float REACH = 22.0f;

  explicit EndlessAutoPlayer(World& world, uint32_t seed = 1);
  void Poll(uint64_t frame, double time, PointerInput& input) override;

  int throws() const { return _throws; }
  int endlessPresses() const { return _endlessPresses; }
  int continues() const { return _continues; }

 private:
  enum class Phase { Wait, Hold, Swipe, Release };
  // The centre of a live, pressable button's rectangle on screen.
  bool PickThrow(glm::vec2& press, glm::vec2& fling) const;
  void Tap(PointerInput& input, glm::vec2 at);
  // One step of the fight; false when there was nothing to do.
  bool StepFight(PointerInput& input);

  World& _world;
  AutoPlayer _stages;  // plays the stages while no run is offered
  std::mt19937 _random;
  Phase _phase = Phase::Wait;
  int _phaseFrames = 0;
  int _cooldown = 0;
  glm::vec2 _pos{0};
  glm::vec2 _swipeStep{0};
  int _throws = 0;
  int _endlessPresses = 0;
  int _continues = 0;
  double _runStart = 0;  // game time of the run's first touch
};

}  // namespace wf
