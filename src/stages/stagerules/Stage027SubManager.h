// Stage027SubManager: a wind zone with loose props. The props start pinned by their constraints
// and come loose once they touch the floor (thrown or knocked down), so the wind can take them.
#pragma once
#include <vector>

#include "stages/stagerules/ForceZone.h"

namespace wf {

class Stage027SubManager : public ForceZone {
  WF_COMPONENT(Stage027SubManager)

 protected:
  void InitializeUnique() override;

 private:
  std::vector<Ref<ChildTrigger>> _childTriggers;
};

}  // namespace wf
