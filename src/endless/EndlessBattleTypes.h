// The settings a path point of an endless segment carries: what the rig does when it reaches the
// point, where it looks then, and where it looks once the fight there is won. Stored in the
// segment templates by name or number.
#pragma once
#include "platform/scene/Reflection.h"

namespace wf {

enum class EnterPlayerState { none = 0, battle = 1, battleStop = 2, move = 3, dash = 4 };
// none: look unchanged; front: the rig's default point ahead; next: the next segment's look
// target; look: the path point's own look position.
enum class EnterLook { none = 0, front = 1, next = 2, look = 3 };
enum class ClearLook { none = 0, front = 1, next = 2, look = 3 };

}  // namespace wf

WF_ENUM_NAMES(wf::EnterPlayerState, {"none", 0}, {"battle", 1}, {"battleStop", 2}, {"move", 3}, {"dash", 4})
WF_ENUM_NAMES(wf::EnterLook, {"none", 0}, {"front", 1}, {"next", 2}, {"look", 3})
WF_ENUM_NAMES(wf::ClearLook, {"none", 0}, {"front", 1}, {"next", 2}, {"look", 3})
