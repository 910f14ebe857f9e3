// IHumanGetter: how gimmicks ask an enemy group (an endless segment, a stage, a hub) for its enemies.
#pragma once
#include <cstddef>

namespace wf {

class Human;
class Transform;

class IHumanGetter {
 public:
  virtual ~IHumanGetter() = default;
  // The enemy of the given index; none when out of range.
  virtual Human* GetHuman(int index) { return nullptr; }
  // The transform the group's enemies live under.
  virtual Transform* GetHumanParent() { return nullptr; }
};

}  // namespace wf
