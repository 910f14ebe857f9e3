#include "feedback/VibrationManager.h"

#include "foundation/SaveDataManager.h"
#include "platform/services/Services.h"
#include "platform/store/SettingsStore.h"

namespace wf {

namespace {
void Vibrate(int milliseconds) {
  if (SaveDataManager::Store().GetInt("Effect_ON", 1) == 0) return;
  // Headless tools and unit tests may run without the platform services.
  if (Services* services = Services::Current()) services->haptics().Vibrate(milliseconds);
}
}  // namespace

void VibrationManager::VibrateShort() { Vibrate(SHORT_MILLISECONDS); }
void VibrationManager::VibrateLong() { Vibrate(LONG_MILLISECONDS); }

}  // namespace wf
