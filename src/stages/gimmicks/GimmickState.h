// GimmickState: what a live gimmick tells the state dump and the bot about itself: its kind and
// a one-word state ("armed", "exploded", "broken", "firing", ...). Gimmicks implement it beside
// their component base; nothing in play reads it.
#pragma once
#include <string>

namespace wf {

class Transform;

class GimmickState {
 public:
  virtual ~GimmickState() = default;
  virtual const char* GimmickKind() const = 0;
  virtual std::string GimmickStateName() const = 0;
  // The point that stands for the gimmick on screen.
  virtual Transform* GimmickTransform() = 0;
};

}  // namespace wf
