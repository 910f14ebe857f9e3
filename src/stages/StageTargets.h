// StageTargets: what a stage and an endless segment do alike with their enemies on start: each
// hub makes its enemy in list order, and the held props go into the enemies' right hands.
#pragma once
#include <functional>
#include <vector>

#include "platform/scene/Ref.h"

namespace wf {

class CatchableObj;
class Component;
class Human;
class HumanHub;
class Rigidbody;

namespace StageTargets {

// Initialises each hub and its enemy, in list order, and returns the enemies made. `beforeInit`
// runs on an enemy before its own initialisation, `afterAdd` once it is listed; then it takes the
// constraints of `constraintsFrom` (when set).
std::vector<Ref<Human>> Gather(const std::vector<Ref<HumanHub>>& hubs, Rigidbody* constraintsFrom,
                               const std::function<void(Human&)>& beforeInit,
                               const std::function<void(Human&)>& afterAdd);

// Puts prop i into enemy i's right hand (a prop with no enemy stays where the designer put it);
// when its holder breaks it drops back under `owner` with gravity on.
void HoldProps(Component& owner, const std::vector<Ref<CatchableObj>>& props,
               const std::vector<Ref<Human>>& holders);

}  // namespace StageTargets
}  // namespace wf
