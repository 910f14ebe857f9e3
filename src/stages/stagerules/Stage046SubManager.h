// Stage046SubManager: a stage held up by two ropes. Each rope's joint break, reported by one of
// its triggers, counts down; once no rope is left, the first target becomes easy to kill
// (toughness 0.4).
#pragma once
#include <vector>

#include "bodies/ChildTrigger.h"
#include "stages/StageSubManager.h"

namespace wf {

class Stage046SubManager : public StageSubManager {
  WF_COMPONENT(Stage046SubManager)

 public:
  static constexpr float LOOSE_TOUGHNESS = 0.4f;
  int ropeNum() const { return _ropeNum; }

 protected:
  void InitializeUnique() override;

 private:
  void OnRopeBreak();

  std::vector<Ref<ChildTrigger>> _childTriggerList;
  int _ropeNum = 2;
};

}  // namespace wf
