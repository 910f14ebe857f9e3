// EnemySpawnRayWall: marks a wall object of an endless battle segment; the segment switches the
// marked objects off when it is cleared. No fields, no behaviour.
#pragma once
#include "platform/scene/Behaviour.h"
#include "platform/scene/Reflection.h"

namespace wf {

class EnemySpawnRayWall : public Behaviour {
  WF_COMPONENT(EnemySpawnRayWall)
};

}  // namespace wf
