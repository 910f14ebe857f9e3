/*
 * Runs a crank floor and seats an enemy on it. Start sets the roller turning and keeps its tween
 * for OnDisable to kill; Update looks for a rider while there is none and steps the floor on both
 * x and z.
 */
#include "stages/gimmicks/RepeatableMove.h"

#include "bodies/Human.h"
#include "platform/scene/World.h"
#include "platform/tween/TweenScheduler.h"

namespace wf {

WF_REGISTER_COMPONENT(RepeatableMove)

void RepeatableMove::Describe(ComponentFields<RepeatableMove>& f) {
  f.Field("_endlessBattleSegment", &RepeatableMove::_endlessBattleSegment);
  CrankDrive::Describe(f, &RepeatableMove::_drive);
  f.Field("_ease", &RepeatableMove::_ease);
}

void RepeatableMove::Start() {
  if (!_drive.Start(*this, "RepeatableMove")) return;
  _tweenList.clear();
  if (auto* tweens = world().GetSystem<TweenScheduler>())
    _tweenList.push_back(_drive.TurnRoller(*tweens, _drive._roller, 360));
  _humanParent = Ref<Transform>(transform().parent());
}

void RepeatableMove::Update() {
  if (!_drive.IsStarted()) return;
  // The group may have no enemy yet, so it is asked again each frame until GetHuman(0) gives one.
  if (IHumanGetter* group = _endlessBattleSegment.Value(); group && !_human) {
    if (Human* h = group->GetHuman(0)) {
      _human = Ref<Human>(h);
      SetHuman(h, group->GetHumanParent());
    }
  }
  _drive.Step(true);
}

void RepeatableMove::SetHuman(Human* human, Transform* parent) {
  if (!human || !_drive._moveFloor) return;
  _human = Ref<Human>(human);
  _drive.Ride(*this, *human, parent, false);
  // Ride keeps the enemy's pose, so its place is set afterwards, relative to the floor: turned
  // half round, 0.1 up and 1 back.
  human->transform().SetLocalEulerAngles({0, 180, 0});
  human->transform().SetLocalPosition({0, 0.1f, -1});
}

void RepeatableMove::OnDisable() {
  for (auto it = _tweenList.rbegin(); it != _tweenList.rend(); ++it) it->Kill();
  _tweenList.clear();
}

}  // namespace wf
