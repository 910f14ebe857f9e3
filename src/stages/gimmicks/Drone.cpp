/*
 * A looping yoyo tween moves the drone until the first catch, which sets the constraints and kills
 * the tween so that it no longer drives x. UpdateUnique keeps sampling the body's velocity, and
 * OnCollisionEnter passes on that stored sample.
 */
#include "stages/gimmicks/Drone.h"

#include "platform/physics/Rigidbody.h"
#include "platform/scene/World.h"
#include "platform/tween/TweenScheduler.h"

namespace wf {

WF_REGISTER_COMPONENT(Drone)

void Drone::Describe(ComponentFields<Drone>& f) {
  f.Inherit<CatchableObj>()
      .Field("_rafConstraints", &Drone::_rafConstraints)
      .Field("_movePosX", &Drone::_movePosX)
      .Field("_duration", &Drone::_duration)
      .Field("_ease", &Drone::_ease);
}

// Any speed of 5 or more becomes exactly 10, so (6,0,0) and (20,0,0) both give (10,0,0). Slower
// vectors pass unchanged, which also keeps a zero vector away from normalize.
glm::vec3 TrackGimmickVelocity(const glm::vec3& v) {
  return glm::length(v) >= 5.0f ? 10.0f * glm::normalize(v) : v;
}

std::string Drone::GimmickStateName() const {
  if (_isCatch) return "held";
  return _isFirstCatch ? "loose" : "hovering";
}

void Drone::StartUnique() {
  _tweenList.clear();
  if (auto* tweens = world().GetSystem<TweenScheduler>())
    _tweenList.push_back(tweens->MoveX(Ref<Transform>(&transform()), _movePosX, _duration)
                             .SetEase(_ease)
                             .SetLoops(-1, LoopType::Yoyo));
}

void Drone::UpdateUnique() {
  if (Rigidbody* rb = GetRigidbody()) _velocity = TrackGimmickVelocity(rb->velocity());
}

void Drone::OnCollisionEnter(const Collision& collision) { GimmickOnCollisionHuman(collision, _velocity, 1); }

void Drone::OnCatchUnique() {
  if (_isFirstCatch) return;
  _isFirstCatch = true;
  if (Rigidbody* rb = GetRigidbody())
    rb->SetConstraints(_rafConstraints ? _rafConstraints->constraints() : DEFAULT_CONSTRAINTS);
  KillTweens();
}

void Drone::KillTweens() {
  for (auto it = _tweenList.rbegin(); it != _tweenList.rend(); ++it) it->Kill();
  _tweenList.clear();
}

void Drone::OnDisableUnique() { KillTweens(); }

}  // namespace wf
