// The game's own scene with the systems the game runs with (headless), for the screens' tests:
// loads it, lets start-up settle, and drives the pointer onto controls by their rectangles.
// "Restart" builds a new world on the same settings store, as a new run of the game would.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foundation/GameDataManager.h"
#include "platform/audio/AudioSystem.h"
#include "platform/input/PointerInput.h"
#include "platform/log/Log.h"
#include "platform/physics/LayerTable.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/NullRenderer.h"
#include "platform/render/TemplatePictures.h"
#include "platform/scene/Assets.h"
#include "platform/scene/World.h"
#include "platform/services/Services.h"
#include "platform/store/SettingsStore.h"
#include "platform/tween/TweenScheduler.h"
#include "platform/ui/UIEventSystem.h"
#include "platform/ui/UIRect.h"
#include "support/GameScene.h"
#include "web/InGameManager.h"

namespace wf::test {

class GameSceneFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    BeginStore(store);
    StoreFreshStart(store);
    db = LoadShippedAssets();
    Start();
  }
  void TearDown() override {
    world.reset();
    EndStore();
  }

  // A new world and scene on the same store (the stored values survive, the hub is reset).
  void Restart() {
    world.reset();
    GameDataManager::ResetForTests();
    Start();
  }

  void Frames(int n) { StepFrames(*world, n); }
  void Seconds(float s) { Frames(FramesIn(s)); }

  GameObject* Find(const std::string& path) const {
    GameObject* o = world->Find(path);
    EXPECT_NE(o, nullptr) << path;
    return o;
  }
  template <class T>
  T* Get(const std::string& path) const {
    GameObject* o = Find(path);
    return o ? o->GetComponent<T>() : nullptr;
  }
  // The centre of an object's rectangle on screen.
  glm::vec2 CentreOf(const GameObject& obj) const {
    glm::vec2 c[4];
    obj.GetComponent<UIRect>()->ScreenCorners(c);
    return (c[0] + c[2]) * 0.5f;
  }
  // Down and up at p, a few frames apart, then frames for the handlers and a bounce to settle.
  void Tap(glm::vec2 p, int settleFrames = 20) {
    input->Feed({PointerAction::Down, p.x, p.y});
    Frames(2);
    input->Feed({PointerAction::Up, p.x, p.y});
    Frames(settleFrames);
  }
  void Tap(const std::string& path, int settleFrames = 20) {
    GameObject* o = Find(path);
    if (o) Tap(CentreOf(*o), settleFrames);
  }
  int ShowUINum() const { return igm ? igm->ShowUINum() : -999; }
  // Log lines written between the two calls (the test runner mutes them otherwise).
  static void BeginLog() {
    Log::SetEchoToStderr(true);
    testing::internal::CaptureStderr();
  }
  static std::string EndLog() {
    std::string out = testing::internal::GetCapturedStderr();
    Log::SetEchoToStderr(false);
    return out;
  }

  SettingsStore store{""};
  std::unique_ptr<AssetDatabase> db;
  std::unique_ptr<World> world;
  PointerInput* input = nullptr;
  InGameManager* igm = nullptr;

 private:
  void Start() {
    world = std::make_unique<World>(db.get());
    input = &AddGameSystems(*world, store, true);
    ASSERT_NO_FATAL_FAILURE(OpenGameScene(*world, FramesIn(0.5f), igm));
  }
};

}  // namespace wf::test
