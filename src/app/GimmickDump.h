// The gimmicks section of --dump-state: each live gimmick of the stage in play with its kind,
// where it shows on screen (pixels from the bottom-left, depth) and its state.
#pragma once

namespace wf {

class World;
class StateDump;

void FillGimmickDump(World& world, StateDump& dump);

}  // namespace wf
