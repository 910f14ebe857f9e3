// Test helpers for the platform services: a scratch data directory, settings values the test can
// change, and a world that runs the services at 60 frames per second.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/log/Log.h"
#include "platform/scene/World.h"
#include "platform/services/Services.h"

namespace wf::test {

inline std::string DefaultsFile() { return std::string(WEBFLING_SOURCE_ASSETS) + "/services.json"; }

// A fresh directory under the system temp folder, removed with the object.
class ScratchDir {
 public:
  ScratchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "wf-services-XXXXXX").string();
    _path = mkdtemp(pattern.data());
  }
  ~ScratchDir() {
    std::error_code ec;
    std::filesystem::remove_all(_path, ec);
  }
  const std::string& path() const { return _path; }

 private:
  std::string _path;
};

class ServicesTest : public ::testing::Test {
 protected:
  static constexpr float DT = 1.0f / 60.0f;

  void SetUp() override {
    Log::ResetCounts();
    UnhandledErrors().Clear();
  }
  void TearDown() override {
    _world.reset();
    UnhandledErrors().Clear();
  }

  // Settings read live by the services ("services.ads.fillRate" etc.).
  void Set(const std::string& key, SettingsStore::Value v) { _values["services." + key] = v; }

  Services& Start(bool headless = true, bool persistent = false, uint32_t seed = 7) {
    _world = std::make_unique<World>();
    ServicesConfig c;
    c.dataDirectory = persistent ? _dir.path() : "";
    c.defaultsFile = DefaultsFile();
    c.settings = &_values;
    c.headless = headless;
    c.seed = seed;
    c.hapticDevice = false;
    _services = &_world->AddSystem<Services>(c);
    return *_services;
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) _world->Frame(DT);
  }
  void Seconds(double s) { Frames(int(std::lround(s * 60.0))); }

  // Starts the ad network and runs until it reports initialised.
  IAdNetwork& StartAds() {
    IAdNetwork& ads = _services->ads();
    ads.SetSdkKey(_services->settings().SdkKey());
    ads.SetUserId("USER_ID");
    ads.Initialize();
    for (int i = 0; i < 600 && !ads.IsInitialized(); ++i) Frames(1);
    EXPECT_TRUE(ads.IsInitialized());
    return ads;
  }

  ScratchDir _dir;
  ServiceSettings::Values _values;
  std::unique_ptr<World> _world;
  Services* _services = nullptr;
};

}  // namespace wf::test
