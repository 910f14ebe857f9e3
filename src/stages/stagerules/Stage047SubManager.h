// Stage047SubManager: a wind zone whose props bob up and down without end.
#pragma once
#include <vector>

#include "stages/stagerules/ForceZone.h"

namespace wf {

class Stage047SubManager : public ForceZone {
  WF_COMPONENT(Stage047SubManager)

 protected:
  void InitializeUnique() override;

 private:
  std::vector<Ref<Transform>> _randomShakeList;
  float _shakePos = 0.1f;
  float _shakeTime = 1;
  int _shakeNum = 10;
};

}  // namespace wf
