#include "stages/KillVolume.h"

#include "bodies/Human.h"
#include "bodies/HumanChild.h"
#include "foundation/GameDataManager.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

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
  if (!human || human->IsBroken()) return;
  if (catchable->IsCatch()) catchable->OnRelease();
  if (human->IsCatch()) human->OnRelease();
  human->OnBreak();
  ++_kills;
}

}  // namespace wf
