// IHaptics: device vibration for a duration in milliseconds.
#pragma once

namespace wf {

class IHaptics {
 public:
  virtual ~IHaptics() = default;
  // Vibrates once for the given time; a request that cannot be felt is still counted.
  virtual void Vibrate(int milliseconds) = 0;
};

}  // namespace wf
