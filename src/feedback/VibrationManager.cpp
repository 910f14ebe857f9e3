#include "feedback/VibrationManager.h"

#include "foundation/SaveDataManager.h"
#include "platform/scene/World.h"
#include "platform/services/Services.h"
#include "platform/store/SettingsStore.h"

namespace wf {

namespace {
void Vibrate(World& world, int milliseconds) {
  if (SaveDataManager::Store().GetInt("Effect_ON", 1) == 0) return;
  // Headless tools and unit tests may run without the platform services.
  if (Services* services = world.GetSystem<Services>()) services->haptics().Vibrate(milliseconds);
}
}  // namespace

void VibrationManager::VibrateShort(World& world) { Vibrate(world, SHORT_MILLISECONDS); }
void VibrationManager::VibrateLong(World& world) { Vibrate(world, LONG_MILLISECONDS); }

}  // namespace wf
