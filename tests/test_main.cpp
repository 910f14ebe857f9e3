// Test entry point: quiet logs, deterministic runs, headless drivers.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/log/Log.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  wf::Log::SetEchoToStderr(std::getenv("WEBFLING_TEST_LOG") != nullptr);
  return RUN_ALL_TESTS();
}
