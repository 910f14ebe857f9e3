/*
 * Default handlers that log one line each and leave the human unused.
 */
#include "foundation/InGameMainEventManager.h"

#include "platform/log/Log.h"

namespace wf {

void InGameMainEventManager::OnEnemyAttackStart(Human&) { Log::Info("敵の攻撃"); }
void InGameMainEventManager::OnEnemyLook(Human&) { Log::Info("敵と見合う"); }

}  // namespace wf
