/*
 * Turns the enemy level toward the player and then steps it along its heading, once per update.
 * The target is looked up once, in IniiializeUnique; without one the enemy keeps its heading and
 * still walks.
 */
#include "enemies/HumanActiveActionWalk.h"

#include "foundation/GameDataManager.h"
#include "platform/scene/World.h"
#include "web/Player.h"

namespace wf {

WF_REGISTER_COMPONENT(HumanActiveActionWalk)

void HumanActiveActionWalk::Describe(ComponentFields<HumanActiveActionWalk>& f) {
  f.Inherit<HumanActiveAction>().Field("_walkSpd", &HumanActiveActionWalk::_walkSpd);
}

void HumanActiveActionWalk::IniiializeUnique() {
  Player* player = GameDataManager::GetPlayer();
  _lookTarget = Ref<Transform>(player ? &player->transform() : nullptr);
}

void HumanActiveActionWalk::UpdateActiveActionUnique() {
  Transform* move = MoveTransform();
  if (!move) return;
  if (Transform* target = _lookTarget.Get()) {
    const glm::vec3 p = target->position();
    const glm::vec3 own = move->position();
    // Skips the turn when the target is directly above or below, where no level direction exists.
    if (glm::length(glm::vec2(p.x - own.x, p.z - own.z)) > 1e-5f) move->LookAt({p.x, own.y, p.z});
  }
  // The heading is read after the turn, so this step already follows it. At speed 0.7 and a frame
  // of 0.02 seconds the enemy moves 0.014 units.
  move->SetPosition(move->position() + MoveForward() * world().time().deltaTime * _walkSpd);
}

}  // namespace wf
