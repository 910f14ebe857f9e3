/*
 * Registers the marker component, which has no fields to describe.
 */
#include "stages/EnemySpawnRayWall.h"

namespace wf {

void EnemySpawnRayWall::Describe(ComponentFields<EnemySpawnRayWall>&) {}
WF_REGISTER_COMPONENT(EnemySpawnRayWall)

}  // namespace wf
