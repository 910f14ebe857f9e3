// KillVolume: a trigger below or beside the playable space of a stage. An enemy body part that
// enters it kills its enemy (let go of first if held), so an enemy that falls off the world or
// into a pit still counts and the stage can clear. A prop that enters it (a ball, a barrel) comes
// back into the set instead.
#pragma once
#include <glm/glm.hpp>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Reflection.h"

namespace wf {

class CatchableObj;

class KillVolume : public Behaviour {
  WF_COMPONENT(KillVolume)

 public:
  static constexpr float RETURN_HEIGHT = 2.5f;  // above the stage's look-at point
  int kills() const { return _kills; }
  int returns() const { return _returns; }

 protected:
  void OnTriggerEnter(Collider& other) override;

 private:
  void ReturnProp(CatchableObj& prop);
  bool InMyStage(const Transform& t) const;

  int _kills = 0;
  int _returns = 0;
};

}  // namespace wf
