// IPlayerPassPoint: a point on the player's run (an endless path point) that tells listeners
// when the player rig passes it. The run's path points implement it; pass-through events listen.
#pragma once
#include <functional>

namespace wf {

class Object;

class IPlayerPassPoint {
 public:
  virtual ~IPlayerPassPoint() = default;
  virtual void AddOnPassCallback(Object* owner, std::function<void()> handler) = 0;
};

}  // namespace wf
