// VibrationManager: brief device vibrations for catches and hits, a longer one for a death.
// Stateless; silent when the stored "Effect_ON" is 0.
#pragma once

namespace wf {

class VibrationManager {
 public:
  static constexpr int SHORT_MILLISECONDS = 5;
  static constexpr int LONG_MILLISECONDS = 100;

  VibrationManager() = delete;
  static void VibrateShort();
  static void VibrateLong();
};

}  // namespace wf
