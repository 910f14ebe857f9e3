// The game's part of --dump-state: mode and state, the stage in play and where the live targets'
// body parts are on screen (pixels, origin bottom-left), so that a script can aim at them.
#pragma once

namespace wf {

class World;
class StateDump;

void FillGameDump(World& world, StateDump& dump);

}  // namespace wf
