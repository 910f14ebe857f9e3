/*
 * Keeps one TimeManager alive across scene loads: the first to awake claims the static reference,
 * and a later copy destroys its own object. Start sets the flag that lets Update add up frame
 * time.
 */
#include "foundation/TimeManager.h"

#include "platform/scene/World.h"

namespace wf {

Ref<TimeManager> TimeManager::_instance;

void TimeManager::Describe(ComponentFields<TimeManager>&) {}
WF_REGISTER_COMPONENT(TimeManager)

void TimeManager::Awake() {
  if (_instance && _instance.Get() != this) {
    world().Destroy(&gameObject());
    return;
  }
  _instance = this;
  world().DontDestroyOnLoad(&gameObject());
}

void TimeManager::Start() {
  world().time().targetFrameRate = 60;
  counter_flag = true;
}

void TimeManager::Update() {
  if (counter_flag) elapsedTime += world().time().deltaTime;
}

}  // namespace wf
