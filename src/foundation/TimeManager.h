// TimeManager: the process-wide singleton that fixes the target frame rate and counts the
// seconds since start or since the last interstitial attempt. It survives scene loads; a copy
// in a newly loaded scene removes itself.
#pragma once
#include "platform/scene/Behaviour.h"
#include "platform/scene/Reflection.h"

namespace wf {

class TimeManager : public Behaviour {
  WF_COMPONENT(TimeManager)

 public:
  static TimeManager* instance() { return _instance.Get(); }
  float elapsedTime = 0;
  bool counter_flag = false;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  static Ref<TimeManager> _instance;
};

}  // namespace wf
