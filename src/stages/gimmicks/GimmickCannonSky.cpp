/*
 * Lets a SkyCannon run as a scene component and decides when it is wired: through the
 * initialiser's callback when one is set, otherwise from Start. Both routes end in Initialize,
 * whose latch lets the mouth callback be added only once.
 */
#include "stages/gimmicks/GimmickCannonSky.h"

#include "bodies/Human.h"

namespace wf {

WF_REGISTER_COMPONENT(GimmickCannonSky)

void GimmickCannonSky::Describe(ComponentFields<GimmickCannonSky>& f) {
  f.Field("_iInitializer", &GimmickCannonSky::_iInitializer);
  SkyCannon::Describe(f, &GimmickCannonSky::_cannon);
}

Transform* GimmickCannonSky::GimmickTransform() {
  Transform* mouth = MouthTransform();
  return mouth ? mouth : &transform();
}

void GimmickCannonSky::Awake() {
  if (IInitializer* initializer = _iInitializer.Value())
    initializer->AddOnInitialize(this, [this] { Initialize(); });
}

void GimmickCannonSky::Start() {
  if (!_iInitializer.Value()) Initialize();
}

void GimmickCannonSky::Initialize() {
  if (_isInitialize) return;
  _isInitialize = true;
  // Shot calls this with the ball's position, once the enemy is already a child of the ball.
  _cannon.Wire(*this, "GimmickCannonSky", [](Human& enemy, const glm::vec3& at) { enemy.SetPos(at); });
}

void GimmickCannonSky::OnDisable() { _cannon.Kill(); }

}  // namespace wf
