// IPassTrigger: something the player rig passes once on its way (an endless path point); enemies
// and gimmicks that start acting at that moment register here. Lets them name a path point in
// their configuration without depending on the endless run's folder.
#pragma once
#include <functional>

#include "platform/scene/Object.h"

namespace wf {

class IPassTrigger {
 public:
  virtual ~IPassTrigger() = default;
  // handler runs when the player passes (once per point).
  virtual void AddOnPassCallback(Object* owner, std::function<void()> handler) = 0;
};

}  // namespace wf
