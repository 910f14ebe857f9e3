// The game's own scene with the systems the game runs with (headless), for the endless tests:
// real segment templates, the endless button and the result screen. Test templates can be added
// to the asset database before the scene opens.
#pragma once
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "bodies/ChildTrigger.h"
#include "endless/ButtonGoEndlessMode.h"
#include "endless/EndlessBattlePath.h"
#include "endless/EndlessBattleResultUIManager.h"
#include "endless/EndlessBattleSegment.h"
#include "endless/EndlessBattleSubManager.h"
#include "foundation/GameDataManager.h"
#include "platform/audio/AudioSystem.h"
#include "platform/input/PointerInput.h"
#include "platform/log/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/LayerTable.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/NullRenderer.h"
#include "platform/scene/Assets.h"
#include "platform/scene/World.h"
#include "platform/services/Services.h"
#include "platform/store/SettingsStore.h"
#include "platform/tween/TweenScheduler.h"
#include "platform/ui/UIEventSystem.h"
#include "platform/ui/UIRect.h"
#include "support/GameScene.h"
#include "ui/InGameUIManager.h"
#include "web/InGameManager.h"
#include "web/Player.h"

namespace wf::test {

class EndlessScene : public ::testing::Test {
 protected:
  void SetUp() override {
    EndlessBattleSubManager::ResetForTests();
    BeginStore(store);
    StoreFreshStart(store);
    db = LoadShippedAssets();
  }
  // Opens the game scene (after the test has stored what start-up reads).
  void Open() {
    world = std::make_unique<World>(db.get());
    input = &AddGameSystems(*world, store);
    ASSERT_NO_FATAL_FAILURE(OpenGameScene(*world, FramesIn(0.5f), igm));
  }
  void TearDown() override {
    world.reset();
    EndlessBattleSubManager::ResetForTests();
    EndStore();
  }

  void AddTemplate(const std::string& name, const std::string& json) {
    std::vector<std::string> errors;
    db->AddPrefabFromText(name, json, errors);
    for (auto& e : errors) ADD_FAILURE() << e;
  }
  void Frames(int n) { StepFrames(*world, n); }
  void Seconds(float s) { Frames(FramesIn(s)); }
  void Tap(glm::vec2 at) {
    input->Feed({PointerAction::Down, at.x, at.y});
    Frames(1);
    input->Feed({PointerAction::Up, at.x, at.y});
    Frames(1);
  }
  glm::vec2 Centre(Component* c) const {
    glm::vec2 corners[4];
    c->GetComponent<UIRect>()->ScreenCorners(corners);
    return (corners[0] + corners[2]) * 0.5f;
  }
  // A clone of a shipped (or test) segment template, placed at z in front of the rig.
  EndlessBattleSegment* Segment(const std::string& name, float z = 4.0f) {
    GameObject* obj = world->Instantiate(*db->FindPrefab(name));
    obj->transform().SetPosition({0, 0, z});
    return obj->GetComponent<EndlessBattleSegment>();
  }
  // Runs the path point's trigger as the rig's sensor entering it.
  void Enter(EndlessBattlePath& path) {
    Collider* sensor = world->Find("Player/passSensor")->GetComponent<Collider>();
    path.GetChildTrigger()->OnTriggerEnter(*sensor);
  }
  EndlessBattleSubManager* Run() const { return world->FindComponent<EndlessBattleSubManager>(); }
  ButtonGoEndlessMode* Button() const { return world->FindComponent<ButtonGoEndlessMode>(); }
  EndlessBattleResultUIManager* Result() const { return world->FindComponent<EndlessBattleResultUIManager>(true); }
  Player* Rig() const { return GameDataManager::GetPlayer(); }
  // The stored values that put the endless button on screen with lives.
  void StoreEndlessReady(int lives) {
    store.SetInt("UnlimitedMode_ON", 1);
    store.SetInt("currentStage", 45);
    store.SetInt("endlessLife", lives);
    store.SetInt("isDirectFirstOpenEndlessBattle", 1);
  }

  SettingsStore store{""};
  std::unique_ptr<AssetDatabase> db;
  std::unique_ptr<World> world;
  PointerInput* input = nullptr;
  InGameManager* igm = nullptr;
};

}  // namespace wf::test
