/*
 * Adds loose props to the inherited force zone. After the base setup, each listed trigger gets a
 * collision callback that lifts its body's constraints once the prop, not held, rests on the
 * floor.
 */
#include "stages/stagerules/Stage027SubManager.h"

#include "bodies/CatchableObj.h"
#include "foundation/GameDataManager.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "stages/gimmicks/GimmickSupport.h"

namespace wf {

WF_REGISTER_COMPONENT(Stage027SubManager)

void Stage027SubManager::Describe(ComponentFields<Stage027SubManager>& f) {
  f.Inherit<ForceZone>().Field("_childTriggers", &Stage027SubManager::_childTriggers);
}

void Stage027SubManager::InitializeUnique() {
  ForceZone::InitializeUnique();
  for (Ref<ChildTrigger>& ref : _childTriggers) {
    ChildTrigger* t = ref.Get();
    if (!t) continue;
    // The callback keeps its own copy of the reference, as the loop variable is gone by the time
    // it runs.
    Ref<ChildTrigger> trigger = ref;
    // Listening to stay rather than enter also covers a prop that is let go while already touching
    // the floor.
    t->AddCallbackOnCollisionStay(this, [trigger](const Collision& c) {
      ChildTrigger* own = trigger.Get();
      if (!own) return;
      CatchableObj* prop = GameDataManager::GetCatchableObj(&own->gameObject());
      if (!prop || prop->IsCatch() || !gimmick::IsOnLayer(c.collider().gameObject(), "Floor")) return;
      if (Rigidbody* rb = own->GetRigidBody()) rb->SetConstraints(RigidbodyConstraints::NONE);
    });
  }
}

}  // namespace wf
