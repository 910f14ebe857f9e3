/*
 * Samples the body's velocity every frame so that a collision can pass on the tracked value rather
 * than one the contact has already changed.
 */
#include "stages/gimmicks/scaffold.h"

#include "platform/physics/Rigidbody.h"
#include "stages/gimmicks/Drone.h"
#include "stages/gimmicks/GimmickSupport.h"

namespace wf {

WF_REGISTER_COMPONENT(scaffold)

void scaffold::Describe(ComponentFields<scaffold>& f) {
  f.Inherit<CatchableObj>().Field("_rafConstraints", &scaffold::_rafConstraints);
}

void scaffold::UpdateUnique() {
  if (Rigidbody* rb = GetRigidbody()) _velocity = TrackGimmickVelocity(rb->velocity());
}

void scaffold::OnCollisionEnter(const Collision& collision) {
  if (gimmick::IsOnLayer(gameObject(), "catchableNotKill")) return;
  GimmickOnCollisionHuman(collision, _velocity, 1);
}

void scaffold::OnCatchUnique() {
  if (_isFirstCatch) return;
  // Later catches return above and leave the constraints alone. Without a _rafConstraints body to
  // copy from, the default mask of 56 is used.
  _isFirstCatch = true;
  if (Rigidbody* rb = GetRigidbody())
    rb->SetConstraints(_rafConstraints ? _rafConstraints->constraints() : DEFAULT_CONSTRAINTS);
}

}  // namespace wf
