/*
 * Plays vibration requests on the first SDL haptic device and keeps totals of them. The device is
 * looked for once, on the first valid request, and without one the requests are still counted.
 */
#include "platform/services/SdlHaptics.h"

#include <SDL.h>

#include <string>

#include "platform/log/Log.h"

namespace wf {

SdlHaptics::SdlHaptics(bool useDevice, float strength) : _useDevice(useDevice), _strength(strength) {}

// The device is closed before the subsystem it belongs to, and each only if it was really opened.
SdlHaptics::~SdlHaptics() {
  if (_device) SDL_HapticClose(static_cast<SDL_Haptic*>(_device));
  if (_subsystem) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
}

void SdlHaptics::OpenDevice() {
  // Set before the early returns, so a failed search is not repeated on later vibrations.
  _probed = true;
  if (!_useDevice) return;
  if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) {
    Log::Debug(std::string("haptics: no haptic subsystem (") + SDL_GetError() + ")");
    return;
  }
  _subsystem = true;
  if (SDL_NumHaptics() <= 0) return;
  SDL_Haptic* h = SDL_HapticOpen(0);
  if (!h) return;
  // A device that cannot rumble is closed here and _device stays null.
  if (SDL_HapticRumbleSupported(h) != SDL_TRUE || SDL_HapticRumbleInit(h) != 0) {
    SDL_HapticClose(h);
    return;
  }
  _device = h;
  Log::Debug(std::string("haptics: rumble on ") + (SDL_HapticName(0) ? SDL_HapticName(0) : "device 0"));
}

void SdlHaptics::Vibrate(int milliseconds) {
  if (milliseconds <= 0 || milliseconds > MAX_MILLISECONDS) {
    Log::Warning("haptics: vibration of " + std::to_string(milliseconds) + " ms ignored (must be 1 to 10000)");
    return;
  }
  if (!_probed) OpenDevice();
  ++_count;
  _totalMs += milliseconds;
  bool played = _device &&
                SDL_HapticRumblePlay(static_cast<SDL_Haptic*>(_device), _strength, Uint32(milliseconds)) == 0;
  if (played) ++_rumbles;
  Log::Debug("haptics: vibrate " + std::to_string(milliseconds) + " ms" + (played ? "" : " (no device)"));
}

}  // namespace wf
