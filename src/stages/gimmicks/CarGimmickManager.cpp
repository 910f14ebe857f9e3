/*
 * Drives the cars one after another along the same line in a single endless tween sequence, built
 * in Start and killed on disable. Each car adds three steps: a jump to the start point, a linear
 * move to the end point and a pause.
 */
#include "stages/gimmicks/CarGimmickManager.h"

#include "platform/scene/World.h"
#include "platform/tween/TweenScheduler.h"
#include "stages/gimmicks/GimmickSupport.h"

namespace wf {

WF_REGISTER_COMPONENT(CarGimmickManager)

void CarGimmickManager::Describe(ComponentFields<CarGimmickManager>& f) {
  f.RequiredField("_listCars", &CarGimmickManager::_listCars)
      .RequiredField("_carStartPos", &CarGimmickManager::_carStartPos)
      .RequiredField("_carEndPos", &CarGimmickManager::_carEndPos)
      .Field("_interval", &CarGimmickManager::_interval)
      .Field("_carMoveDuration", &CarGimmickManager::_carMoveDuration);
}

Transform* CarGimmickManager::GimmickTransform() {
  for (Ref<Transform>& car : _listCars)
    if (car) return car.Get();
  return &transform();
}

void CarGimmickManager::Start() {
  if (!_carStartPos || !_carEndPos) {
    gimmick::LogMissing("CarGimmickManager", gameObject(), !_carStartPos ? "_carStartPos" : "_carEndPos");
    return;
  }
  auto* tweens = world().GetSystem<TweenScheduler>();
  if (!tweens) return;
  _sequence = tweens->Sequence();
  // The end point is fixed here, while the start point is read again at each jump, so moving the
  // start marker later still takes effect.
  const glm::vec3 end = _carEndPos->position();
  Ref<Transform> start = _carStartPos;
  for (Ref<Transform>& car : _listCars) {
    Ref<Transform> c = car;
    _sequence.AppendCallback(Ref<Object>(this), [c, start] {
      if (c && start) c->SetPosition(start->position());
    });
    _sequence.Append(tweens->Move(c, end, _carMoveDuration).SetEase(Ease::Linear));
    _sequence.AppendInterval(_interval);
  }
  // Three cars with a move of 4 seconds and a pause of 1 set off at 0, 5 and 10, and the cycle
  // restarts at 15.
  _sequence.SetLoops(-1, LoopType::Restart);
}

void CarGimmickManager::OnDisable() { _sequence.Kill(); }

}  // namespace wf
