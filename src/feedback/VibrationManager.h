// VibrationManager: brief device vibrations for catches and hits, a longer one for a death.
// Stateless; silent when the stored "Effect_ON" is 0.
#pragma once

namespace wf {

class World;

class VibrationManager {
 public:
  static constexpr int SHORT_MILLISECONDS = 5;
  static constexpr int LONG_MILLISECONDS = 100;

  VibrationManager() = delete;
  // world: the caller's, whose platform services vibrate.
  static void VibrateShort(World& world);
  static void VibrateLong(World& world);
};

}  // namespace wf
