// The shared enumerations of a run: the controller's mode and state (steps of 1000).
#pragma once

namespace wf {

enum class GameMode { main = 1000, endlessBattle = 2000 };
enum class GameState { startWait = 0, main = 1000, endlessBattleEnemyAttack = 2000, result = 3000 };

}  // namespace wf
