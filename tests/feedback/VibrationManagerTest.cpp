// VibrationManager: 5 ms and 100 ms through the platform's haptics, silent only at "Effect_ON" 0.
#include <gtest/gtest.h>

#include "feedback/VibrationManager.h"
#include "platform/services/SdlHaptics.h"
#include "platform/services/Services.h"
#include "web/WebRigFixture.h"

namespace wf {
namespace {

// Sends one short and one long vibration for each stored effect setting and reads the result from
// the local haptics counters.
class VibrationManagerTest : public test::WebRigTest {};

TEST_F(VibrationManagerTest, ShortAndLongVibrateUnlessEffectsAreOff) {
  Load();
  ServicesConfig config;
  config.defaultsFile = std::string(WEBFLING_SOURCE_ASSETS) + "/services.json";
  // No physical device is used; the test relies on the counters alone.
  config.hapticDevice = false;
  Services& services = world->AddSystem<Services>(config);
  SdlHaptics& haptics = services.localHaptics();

  // One short and one long call make 2 vibrations of 5 + 100 = 105 ms. Unset, 1 and 2 all leave
  // them on.
  struct Case {
    int effectOn;  // -1: unset
    int count;
    int64_t ms;
  } cases[] = {{-1, 2, 105}, {1, 2, 105}, {2, 2, 105}, {0, 0, 0}};
  for (auto& c : cases) {
    if (c.effectOn < 0)
      store.DeleteKey("Effect_ON");
    else
      store.SetInt("Effect_ON", c.effectOn);
    // The counters run on from case to case, so each case measures its own increase.
    const int count = haptics.count();
    const int64_t ms = haptics.totalMilliseconds();
    VibrationManager::VibrateShort(*world);
    VibrationManager::VibrateLong(*world);
    EXPECT_EQ(haptics.count() - count, c.count) << c.effectOn;
    EXPECT_EQ(haptics.totalMilliseconds() - ms, c.ms) << c.effectOn;
  }
}

}  // namespace
}  // namespace wf
