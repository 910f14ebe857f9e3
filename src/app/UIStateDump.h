// The screens' part of --dump-state: which popups are open, the chosen hand skin (and the icon
// the skin popup marks), and the debug panel: open or shut, the key presses so far, its rows.
#pragma once

namespace wf {

class World;
class StateDump;

void FillUIStateDump(World& world, StateDump& dump);

}  // namespace wf
