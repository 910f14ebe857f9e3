// SdlHaptics: vibration through SDL's haptic rumble on the first haptic device, where one
// exists (opened on the first request). Every request is counted and logged at debug level.
#pragma once
#include <cstdint>

#include "platform/services/IHaptics.h"

namespace wf {

class SdlHaptics final : public IHaptics {
 public:
  static constexpr int MAX_MILLISECONDS = 10000;

  // useDevice false never touches SDL (tests, headless runs that must not probe devices).
  SdlHaptics(bool useDevice, float strength);
  ~SdlHaptics() override;
  SdlHaptics(const SdlHaptics&) = delete;
  SdlHaptics& operator=(const SdlHaptics&) = delete;

  void Vibrate(int milliseconds) override;

  int count() const { return _count; }
  int64_t totalMilliseconds() const { return _totalMs; }
  int rumbles() const { return _rumbles; }  // requests a device played
  bool hasDevice() const { return _device != nullptr; }

 private:
  void OpenDevice();

  bool _useDevice;
  float _strength;
  bool _probed = false;
  bool _subsystem = false;
  void* _device = nullptr;  // SDL_Haptic, kept opaque so SDL stays out of this header
  int _count = 0;
  int64_t _totalMs = 0;
  int _rumbles = 0;
};

}  // namespace wf
