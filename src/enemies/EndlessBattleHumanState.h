// The state both action owners keep for their enemy.
#pragma once
#include "platform/scene/Reflection.h"

namespace wf {

enum class EndlessBattleHumanState { idle = 0, ActiveAction = 1, attack = 2, guard = 3, flinch = 4 };

}  // namespace wf

WF_ENUM_NAMES(wf::EndlessBattleHumanState, {"idle", 0}, {"ActiveAction", 1}, {"attack", 2}, {"guard", 3},
              {"flinch", 4})
