// RepeatableMove: a floor driven back and forth by a turning roller and crank. The first enemy
// of its group (when it has one) rides the floor until the web catches it. Owns the roller's
// tween.
#pragma once
#include <vector>

#include "bodies/IHumanGetter.h"
#include "foundation/InterfaceReference.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Reflection.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenHandle.h"
#include "stages/gimmicks/CrankDrive.h"
#include "stages/gimmicks/GimmickState.h"

namespace wf {

class Human;

class RepeatableMove : public Behaviour, public GimmickState {
  WF_COMPONENT(RepeatableMove)
 public:
  const char* GimmickKind() const override { return "RepeatableMove"; }
  std::string GimmickStateName() const override { return _human ? "carrying" : "running"; }
  Transform* GimmickTransform() override { return _drive._moveFloor ? _drive._moveFloor.Get() : &transform(); }
  Human* Rider() const { return _human.Get(); }

  // The enemy rides the floor until caught, then goes back under parent.
  void SetHuman(Human* human, Transform* parent);

 protected:
  void Start() override;
  void Update() override;
  void OnDisable() override;

 private:
  InterfaceReference<IHumanGetter> _endlessBattleSegment;
  CrankDrive _drive;
  Ease _ease = Ease::Linear;  // kept for the data; the roller turns linearly
  std::vector<TweenHandle> _tweenList;
  Ref<Transform> _humanParent;
  Ref<Human> _human;
};

}  // namespace wf
