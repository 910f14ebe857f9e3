/*
 * Starts a group of enemies and arms them with props. Gather turns hubs into a list of initialised
 * enemies, and HoldProps pairs such a list with props by index, moving each paired prop to a hand
 * and registering its drop on the enemy's break callback.
 */
#include "stages/StageTargets.h"

#include "bodies/CatchableObj.h"
#include "bodies/Human.h"
#include "bodies/HumanChild.h"
#include "bodies/HumanHub.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/World.h"

namespace wf::StageTargets {

std::vector<Ref<Human>> Gather(const std::vector<Ref<HumanHub>>& hubs, Rigidbody* constraintsFrom,
                               const std::function<void(Human&)>& beforeInit,
                               const std::function<void(Human&)>& afterAdd) {
  std::vector<Ref<Human>> made;
  for (size_t i = 0; i < hubs.size(); ++i) {
    HumanHub* hub = hubs[i].Get();
    // Skipped hubs leave no gap in the result. With hubs A, none, C, the last is initialised with
    // index 2 but its enemy becomes entry 1.
    if (!hub) continue;
    hub->Initialize(static_cast<int>(i));
    Human* human = hub->GetActiveHuman();
    if (!human) continue;
    if (beforeInit) beforeInit(*human);
    human->Initialize();
    made.push_back(Ref<Human>(human));
    if (afterAdd) afterAdd(*human);
    if (constraintsFrom)
      if (Rigidbody* body = human->GetRigidbody()) body->SetConstraints(constraintsFrom->constraints());
  }
  return made;
}

void HoldProps(Component& owner, const std::vector<Ref<CatchableObj>>& props,
               const std::vector<Ref<Human>>& holders) {
  for (size_t i = 0; i < props.size() && i < holders.size(); ++i) {
    CatchableObj* prop = props[i].Get();
    Human* human = holders[i].Get();
    if (!prop || !human) continue;
    Transform& t = prop->transform();
    // The local pose is read before the parent changes and written back at the end, so the same
    // numbers now count from the hand.
    const glm::vec3 pos = t.localPosition();
    const glm::vec3 euler = t.localEulerAngles();
    if (HumanChild* hand = human->GetParts(HumanParts::handR)) t.SetParent(&hand->transform());
    Ref<CatchableObj> propRef(prop);
    Ref<Component> ownerRef(&owner);
    human->AddOnBreakCallback(&owner, [ownerRef, propRef] {
      CatchableObj* p = propRef.Get();
      Component* o = ownerRef.Get();
      // The enemy can break after the prop or the owner is gone, so both are held as references
      // and checked here.
      if (!p || !o) return;
      p->transform().SetParent(&o->transform());
      // A prop not initialised as a catchable yet has no body reference: take its own body.
      Rigidbody* body = p->GetRigidbody() ? p->GetRigidbody() : p->GetComponent<Rigidbody>();
      if (body) {
        body->SetUseGravity(true);
        body->SetIsKinematic(false);
      }
    });
    t.SetLocalPosition(pos);
    t.SetLocalEulerAngles(euler);
  }
}

}  // namespace wf::StageTargets
