// InGameMainEventManager: the in-game event interface through which enemies, bullets, the
// endless run and the endless screens notify the in-game controller (reached through the hub).
#pragma once
#include <functional>
#include <string>

#include "foundation/GameTypes.h"

namespace wf {

class Human;
class Transform;

class InGameMainEventManager {
 public:
  virtual ~InGameMainEventManager() = default;
  // An endless-battle enemy starts its attack.
  virtual void OnEnemyAttackStart(Human& human);
  // No caller; kept for the interface's shape.
  virtual void OnEnemyLook(Human& human);
  // An endless-battle enemy broke.
  virtual void EndlessBattleOnEnemyBreak(Human& human) {}
  // An attack was interrupted.
  virtual void OnEnemyAttackCansel() {}
  // An attack or a bullet hit the player.
  virtual void OnEnemyAttackHit() {}
  // The endless result screen's continue.
  virtual void OnUndoInGame() {}
  // The endless button and the result screen switch the mode.
  virtual void ChangeGameMode(GameMode gameMode) {}
  // No caller.
  virtual void AddOnClear(std::function<void()> handler) {}
  // Before a stage or a segment is destroyed: rescue what must survive it.
  virtual void BeforeObjDestroy(Transform& destroyObj, const std::string& tag) {}
};

}  // namespace wf
