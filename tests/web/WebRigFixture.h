// Small worlds for the player rig, hand, skin and feedback tests: a scratch assets folder the
// test fills (controllers, materials, templates), a memory settings store, tweens, physics,
// a silent audio system, and fixed 1/60 s frames.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "foundation/GameDataManager.h"
#include "platform/audio/AudioSystem.h"
#include "platform/log/Log.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Assets.h"
#include "platform/scene/World.h"
#include "platform/store/SettingsStore.h"
#include "platform/tween/TweenScheduler.h"

namespace wf::test {

class WebRigTest : public ::testing::Test {
 protected:
  static constexpr float DT = 1.0f / 60.0f;

  void SetUp() override {
    static int serial = 0;
    _dir = std::filesystem::temp_directory_path() /
           ("wf-webrig-" + std::to_string(::getpid()) + "-" + std::to_string(++serial));
    std::filesystem::create_directories(_dir / "prefabs");
    std::filesystem::create_directories(_dir / "anim");
    SettingsStore::SetCurrent(&store);
    GameDataManager::ResetForTests();
    Log::ResetCounts();
  }
  void TearDown() override {
    EXPECT_EQ(Log::ErrorCount(), 0) << "error lines were logged";
    world.reset();
    db.reset();
    SettingsStore::SetCurrent(nullptr);
    GameDataManager::ResetForTests();
    std::error_code ec;
    std::filesystem::remove_all(_dir, ec);
  }

  // A file of the scratch assets folder (relative path), before Load.
  void Write(const std::string& path, const std::string& text) {
    std::filesystem::create_directories((_dir / path).parent_path());
    std::ofstream(_dir / path) << text;
  }

  // Loads the scratch assets and makes the world with its systems.
  void Load() {
    world.reset();
    db = std::make_unique<AssetDatabase>(_dir.string());
    auto errors = db->LoadAll();
    for (auto& e : errors) ADD_FAILURE() << e;
    world = std::make_unique<World>(db.get());
    world->AddSystem<PhysicsWorld>();
    audio = &world->AddSystem<AudioSystem>(true);
    tweens = &world->AddSystem<TweenScheduler>();
  }

  GameObject* Make(const std::string& prefabName, Transform* parent = nullptr) {
    auto prefab = db->FindPrefab(prefabName);
    EXPECT_TRUE(prefab) << prefabName;
    return prefab ? world->Instantiate(*prefab, parent) : nullptr;
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) world->Frame(DT);
  }
  void Seconds(float s) { Frames(static_cast<int>(std::lround(s / DT))); }

  // A component of the type on the object at a path below root ("" = root).
  template <class T>
  T* Find(GameObject* root, const std::string& path = "") {
    if (!root) return nullptr;
    Transform* t = path.empty() ? &root->transform() : root->transform().Find(path);
    return t ? t->gameObject().GetComponent<T>() : nullptr;
  }

  // The log lines written while fn runs.
  template <class F>
  std::string CaptureLog(F&& fn) {
    const std::string logDir = (_dir / "log").string();
    std::filesystem::create_directories(logDir);
    std::filesystem::remove(logDir + "/log.txt");
    Log::OpenFile(logDir);
    fn();
    Log::CloseFile();
    std::ifstream in(logDir + "/log.txt");
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  static float Angle(const glm::quat& a, const glm::quat& b) {
    float d = std::min(1.0f, std::fabs(glm::dot(glm::normalize(a), glm::normalize(b))));
    return glm::degrees(2.0f * std::acos(d));
  }

  SettingsStore store{""};
  std::unique_ptr<AssetDatabase> db;
  std::unique_ptr<World> world;
  AudioSystem* audio = nullptr;
  TweenScheduler* tweens = nullptr;

 private:
  std::filesystem::path _dir;
};

}  // namespace wf::test
