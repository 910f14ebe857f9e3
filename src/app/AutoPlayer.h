// AutoPlayer: the bot behind --autoplay. It plays through the same pointer input as a player:
// picks a live target of the stage in play, finds one of its body parts on screen, presses on
// it, holds until the body hangs on the web (a body lying flat is lifted higher, clear of the
// floor), swipes fast to fling it (down into the floor, or into another enemy), releases, and
// repeats until the stage is cleared. A stage that takes too long is restarted with the undo
// button. Gunmen come first and a bullet flying at the player is caught and thrown at an enemy,
// unless told to ignore shooters (then it leaves gunmen alone). The seed varies which target is
// thrown and how.
#pragma once
#include <cstdint>
#include <optional>
#include <random>
#include <vector>

#include <glm/glm.hpp>

#include "app/GimmickTactics.h"
#include "platform/input/PointerSource.h"

namespace wf {

class Human;
class World;

class AutoPlayer final : public PointerSource {
 public:
  // Seconds of game time a stage may take before the bot presses undo.
  static constexpr double UNDO_AFTER_SECONDS = 40.0;

  explicit AutoPlayer(World& world, uint32_t seed = 1, bool ignoreShooters = false);
  void Poll(uint64_t frame, double time, PointerInput& input) override;

  int throws() const { return _throws; }
  int undos() const { return _undos; }
  int bulletCatches() const { return _bulletCatches; }

 private:
  enum class Phase { Wait, Hold, Swipe, Release };
  // A body part of a live target on screen (pixels), and where to fling it to.
  bool PickThrow(glm::vec2& press, glm::vec2& fling);
  // A bullet flying at the player, on screen, to catch and throw at the first target.
  bool PickBullet(glm::vec2& press, glm::vec2& fling);
  std::optional<glm::vec2> UndoButton() const;

  World& _world;
  std::mt19937 _random;
  Phase _phase = Phase::Wait;
  int _phaseFrames = 0;
  glm::vec2 _pos{0};
  glm::vec2 _swipeStep{0};
  const void* _stage = nullptr;  // identity of the stage in play, for the undo timer
  double _stageStart = 0;
  int _throws = 0;
  int _undos = 0;
  GimmickTactics _tactics;
  std::optional<glm::vec2> _aim;  // a point to fling toward, set by the gimmick tactics
  int _bulletCatches = 0;
  bool _ignoreShooters = false;
  std::vector<Human*> _order;  // PickThrow's lists, kept for their room
  std::vector<glm::vec2> _targets;
  std::vector<Human*> _targetHumans;  // the enemy of each of _targets
  bool _lying = false;                // the body about to be caught lies flat
};

}  // namespace wf
