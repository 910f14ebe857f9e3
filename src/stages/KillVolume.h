// KillVolume: a trigger below or beside the playable space of a stage. An enemy body part that
// enters it kills its enemy (let go of first if held), so an enemy that falls off the world or
// into a pit still counts and the stage can clear.
#pragma once
#include "platform/scene/Behaviour.h"
#include "platform/scene/Reflection.h"

namespace wf {

class KillVolume : public Behaviour {
  WF_COMPONENT(KillVolume)

 public:
  int kills() const { return _kills; }

 protected:
  void OnTriggerEnter(Collider& other) override;

 private:
  int _kills = 0;
};

}  // namespace wf
