// UserSegment: gives each device its A/B flag values at start-up. The A/B table maps each flag's
// settings key to the values a device may get; a stored value outside its list is redrawn, and
// every flag with two or more candidates is reported as an analytics user property.
#pragma once
#include <string>
#include <vector>

#include "foundation/SerializedDictionary.h"
#include "platform/scene/Behaviour.h"

namespace wf {

class UserSegment : public Behaviour {
  WF_COMPONENT(UserSegment)

 public:
  void Initialize();
  SerializedStringDictionary<std::vector<int>>& DebugGetUserPropertyDictionary() { return _userPropertyDic; }

 private:
  SerializedStringDictionary<std::vector<int>> _userPropertyDic;
};

}  // namespace wf
