/*
 * Moves a floor by copying the x and z of a guide point while its height stays as it was at Start.
 * Start checks the references, places the floor and starts the roller's endless turn; Update then
 * aims the crank and carries the floor along. Update also looks for a rider while it has none, and
 * SetHuman seats it and arranges its return on a catch.
 */
#include "stages/gimmicks/RepeatableMove.h"

#include "bodies/Human.h"
#include "platform/scene/World.h"
#include "platform/tween/TweenScheduler.h"
#include "stages/gimmicks/GimmickSupport.h"

namespace wf {

WF_REGISTER_COMPONENT(RepeatableMove)

void RepeatableMove::Describe(ComponentFields<RepeatableMove>& f) {
  f.Field("_endlessBattleSegment", &RepeatableMove::_endlessBattleSegment)
      .RequiredField("_moveFloor", &RepeatableMove::_moveFloor)
      .Field("_moveX", &RepeatableMove::_moveX)
      .Field("_duration", &RepeatableMove::_duration)
      .RequiredField("_roller", &RepeatableMove::_roller)
      .Field("_crank", &RepeatableMove::_crank)
      .Field("_crankLook", &RepeatableMove::_crankLook)
      .RequiredField("_floorPos", &RepeatableMove::_floorPos)
      .Field("_ease", &RepeatableMove::_ease);
}

void RepeatableMove::Start() {
  Transform* floor = _moveFloor.Get();
  if (!floor || !_roller || !_floorPos) {
    gimmick::LogMissing("RepeatableMove", gameObject(),
                        !floor     ? "_moveFloor"
                        : !_roller ? "_roller"
                                   : "_floorPos");
    return;
  }
  // Update uses _floorPos and _moveFloor without checks of its own, so it waits for this flag.
  _isWired = true;
  glm::vec3 p = floor->position();
  floor->SetPosition({-_moveX, p.y, p.z});
  _moveFloorPosY = floor->position().y;
  _tweenList.clear();
  if (auto* tweens = world().GetSystem<TweenScheduler>())
    _tweenList.push_back(tweens->LocalRotate(_roller, {0, 0, 360}, 2 * _duration, RotateMode::FullTurn)
                             .SetEase(Ease::Linear)
                             .SetLoops(-1, LoopType::Restart));
  _humanParent = Ref<Transform>(transform().parent());
  _moveFloorBasePos = floor->position();
}

void RepeatableMove::Update() {
  if (!_isWired) return;
  // The group may have no enemy yet, so it is asked again each frame until one appears. _human
  // stays set after a catch, which keeps a caught enemy from being seated again.
  if (IHumanGetter* group = _endlessBattleSegment.Value(); group && !_human) {
    if (Human* h = group->GetHuman(0)) {
      _human = Ref<Human>(h);
      SetHuman(h, group->GetHumanParent());
    }
  }
  if (Transform* crank = _crank.Get(); crank && _crankLook) {
    crank->LookAt(_crankLook->position());
    crank->SetLocalEulerAngles(crank->localEulerAngles());
  }
  Transform* point = _floorPos.Get();
  glm::vec3 p = point->position();
  // Under a tilted parent, setting the world height also changes the local x. That x is kept, the
  // local y is zeroed, and the floor reads the result last.
  point->SetPosition({p.x, _moveFloorPosY, p.z});
  glm::vec3 local = point->localPosition();
  point->SetLocalPosition({local.x, 0, local.z});
  p = point->position();
  _moveFloorBasePos = {p.x, _moveFloorBasePos.y, p.z};
  _moveFloor->SetPosition(_moveFloorBasePos);
}

void RepeatableMove::SetHuman(Human* human, Transform* parent) {
  if (!human || !_moveFloor) return;
  _human = Ref<Human>(human);
  human->transform().SetParent(_moveFloor.Get(), true);
  human->transform().SetLocalEulerAngles({0, 180, 0});
  human->transform().SetLocalPosition({0, 0.1f, -1});
  // The callback can outlive the rider, so it holds references and checks the rider again when it
  // runs.
  Ref<Transform> back(parent);
  Ref<Human> rider(human);
  human->AddCallbackOnCatch(this, [back, rider] {
    if (Human* h = rider.Get()) h->transform().SetParent(back.Get(), true);
  });
}

void RepeatableMove::OnDisable() {
  for (auto it = _tweenList.rbegin(); it != _tweenList.rend(); ++it) it->Kill();
  _tweenList.clear();
}

}  // namespace wf
