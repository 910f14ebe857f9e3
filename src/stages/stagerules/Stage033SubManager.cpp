/*
 * Wires the stage's own sky cannon at initialisation and reports the cannon's mouth as the
 * gimmick's position, or this component's transform when there is no mouth.
 */
#include "stages/stagerules/Stage033SubManager.h"

#include "bodies/Human.h"

namespace wf {

WF_REGISTER_COMPONENT(Stage033SubManager)

void Stage033SubManager::Describe(ComponentFields<Stage033SubManager>& f) {
  f.Inherit<StageSubManager>();
  SkyCannon::Describe(f, &Stage033SubManager::_cannon);
}

Transform* Stage033SubManager::GimmickTransform() {
  Transform* mouth = _cannon.Mouth();
  return mouth ? mouth : &transform();
}

void Stage033SubManager::InitializeUnique() {
  // An enemy without a base is left where it is.
  _cannon.Wire(*this, "Stage033SubManager", [](Human& enemy, const glm::vec3& at) {
    if (Transform* base = enemy.GetBasePos()) base->SetPosition(at);
  });
}

}  // namespace wf
