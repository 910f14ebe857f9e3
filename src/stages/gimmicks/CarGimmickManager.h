// CarGimmickManager: a row of cars driving past one after another from a start point to an end
// point, forever. Owns the looping sequence.
#pragma once
#include <vector>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Reflection.h"
#include "platform/tween/SequenceHandle.h"
#include "stages/gimmicks/GimmickState.h"

namespace wf {

class CarGimmickManager : public Behaviour, public GimmickState {
  WF_COMPONENT(CarGimmickManager)
 public:
  const char* GimmickKind() const override { return "CarGimmickManager"; }
  std::string GimmickStateName() const override { return _sequence.IsActive() ? "running" : "stopped"; }
  Transform* GimmickTransform() override;

 protected:
  void Start() override;
  void OnDisable() override;

 private:
  std::vector<Ref<Transform>> _listCars;
  Ref<Transform> _carStartPos, _carEndPos;
  float _interval = 2.5f;
  float _carMoveDuration = 5;
  SequenceHandle _sequence;
};

}  // namespace wf
