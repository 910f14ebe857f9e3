#include "stages/KillVolume.h"

#include "bodies/Human.h"
#include "bodies/HumanChild.h"
#include "foundation/GameDataManager.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "stages/GameStage.h"

namespace wf {

void KillVolume::Describe(ComponentFields<KillVolume>&) {}
WF_REGISTER_COMPONENT(KillVolume)

void KillVolume::OnTriggerEnter(Collider& other) {
  GameObject* key = &other.gameObject();
  if (Rigidbody* body = other.attachedRigidbody()) key = &body->gameObject();
  CatchableObj* catchable = GameDataManager::GetCatchableObj(key);
  if (!catchable) return;
  Human* human = catchable->TryGetParentHuman();
  if (!human) human = catchable->TryGetHuman();
  if (!human) {
    ReturnProp(*catchable);
    return;
  }
  if (human->IsBroken() || !InMyStage(human->transform())) return;
  if (catchable->IsCatch()) catchable->OnRelease();
  if (human->IsCatch()) human->OnRelease();
  human->OnBreak();
  ++_kills;
}

}  // namespace wf

namespace wf {

// A volume kills only what belongs to its own stage: enemies of other scenery placed nearby (an
// endless segment) are not its business.
bool KillVolume::InMyStage(const Transform& t) const {
  GameStage* mine = gameObject().GetComponentInParent<GameStage>();
  if (!mine) return true;
  for (const Transform* p = &t; p; p = p->parent())
    if (p == &mine->transform()) return true;
  return false;
}

// A prop lost out of play would leave a gimmick-only stage without its weapon: it drops back
// into the middle of the set, above the stage's look-at point, at rest.
void KillVolume::ReturnProp(CatchableObj& prop) {
  if (prop.IsBroken() || !InMyStage(prop.transform())) return;
  GameStage* stage = GameDataManager::GetStage();
  Transform* centre = stage ? stage->lookAtTarget() : nullptr;
  if (!centre) return;
  if (prop.IsCatch()) prop.OnRelease();
  prop.transform().SetPosition(centre->position() + glm::vec3(0, RETURN_HEIGHT, 0));
  if (Rigidbody* body = prop.GetRigidbody()) {
    body->SetVelocity(glm::vec3(0));
    body->SetAngularVelocity(glm::vec3(0));
  }
  ++_returns;
}

}  // namespace wf
