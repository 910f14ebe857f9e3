/*
 * Checks the shelf's local x angle once per frame and, when it is out of range, corrects the angle
 * and reverses the spin about x.
 */
#include "stages/stagerules/Stage020SubManager.h"

#include "platform/physics/Rigidbody.h"
#include "platform/scene/Transform.h"

namespace wf {

WF_REGISTER_COMPONENT(Stage020SubManager)

void Stage020SubManager::Describe(ComponentFields<Stage020SubManager>& f) {
  f.Inherit<StageSubManager>().RequiredField("_wallShelf", &Stage020SubManager::_wallShelf);
}

void Stage020SubManager::Update() {
  Rigidbody* shelf = _wallShelf.Get();
  if (!shelf) return;
  Transform& t = shelf->transform();
  glm::vec3 e = t.localEulerAngles();  // each in [0, 360)
  // For example, 265 gives 270, 358 gives 356, and 300 stays 300.
  float limit = e.x < MIN_ANGLE ? MIN_ANGLE : e.x > MAX_ANGLE ? MAX_ANGLE : e.x;
  // An exact float comparison works here, since an angle in range is copied unchanged.
  if (limit == e.x) return;
  t.SetLocalEulerAngles({limit, e.y, e.z});
  glm::vec3 w = shelf->angularVelocity();
  // An x spin of 2 becomes -2; y and z keep their values.
  shelf->SetAngularVelocity({-w.x, w.y, w.z});
}

}  // namespace wf
