// RepeatableMove: a floor driven back and forth by a turning roller and crank. The first enemy
// of its group (when it has one) rides the floor until the web catches it. Owns the roller's
// tween.
#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "bodies/IHumanGetter.h"
#include "foundation/InterfaceReference.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Reflection.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenHandle.h"
#include "stages/gimmicks/GimmickState.h"

namespace wf {

class Human;

class RepeatableMove : public Behaviour, public GimmickState {
  WF_COMPONENT(RepeatableMove)
 public:
  const char* GimmickKind() const override { return "RepeatableMove"; }
  std::string GimmickStateName() const override { return _human ? "carrying" : "running"; }
  Transform* GimmickTransform() override { return _moveFloor ? _moveFloor.Get() : &transform(); }
  Human* Rider() const { return _human.Get(); }

  // The enemy rides the floor until caught, then goes back under parent.
  void SetHuman(Human* human, Transform* parent);

 protected:
  void Start() override;
  void Update() override;
  void OnDisable() override;

 private:
  InterfaceReference<IHumanGetter> _endlessBattleSegment;
  Ref<Transform> _moveFloor;
  float _moveX = 1;
  float _duration = 1;
  Ref<Transform> _roller, _crank, _crankLook, _floorPos;
  Ease _ease = Ease::Linear;  // kept for the data; the roller turns linearly
  float _moveFloorPosY = 0;
  std::vector<TweenHandle> _tweenList;
  Ref<Transform> _humanParent;
  Ref<Human> _human;
  glm::vec3 _moveFloorBasePos{0.0f};
  bool _isWired = false;
};

}  // namespace wf
