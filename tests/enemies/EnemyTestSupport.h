// Shared fixture of the enemy tests: a physics world on the shipped assets with a floor, the
// player rig, a recording stand-in for the in-game controller, and enemies made through a hub
// from the real human, gun and bullet templates.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "bodies/Human.h"
#include "bodies/HumanChild.h"
#include "bodies/HumanHub.h"
#include "foundation/GameDataManager.h"
#include "foundation/InGameMainEventManager.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/LayerTable.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Assets.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/World.h"
#include "platform/store/SettingsStore.h"
#include "platform/tween/TweenScheduler.h"
#include "support/GameScene.h"
#include "web/Player.h"

namespace wf::test {

inline constexpr float FRAME = 1.0f / 60.0f;

// Counts what enemies and bullets tell the controller.
class EventsProbe : public Behaviour, public InGameMainEventManager {
 public:
  void OnEnemyAttackStart(Human&) override { ++attackStarts; }
  void EndlessBattleOnEnemyBreak(Human&) override { ++kills; }
  void OnEnemyAttackCansel() override { ++cancels; }
  void OnEnemyAttackHit() override { ++hits; }
  int attackStarts = 0, kills = 0, cancels = 0, hits = 0;
};

class EnemyWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    LoadShippedLayers();
    GameDataManager::ResetForTests();
    GameDataManager::SetGameMode(GameMode::main);
    GameDataManager::SetGameState(GameState::main);
    GameDataManager::SetKillShockStrength(8);
    // Past the stage-start invincibility: contacts hurt as in play.
    while (GameDataManager::GetMutekiTime() > 0) GameDataManager::UpdateMutekiTime();
    SettingsStore::SetCurrent(&store);
    db = std::make_unique<AssetDatabase>(WEBFLING_SOURCE_ASSETS);
    for (auto& e : db->LoadAll()) ADD_FAILURE() << e;
    world = std::make_unique<World>(db.get());
    world->AddSystem<PhysicsWorld>(Layers::Table());
    tweens = &world->AddSystem<TweenScheduler>();
    GameObject* floor = world->CreateObject("floor");
    floor->SetLayer(Layers::NameToLayer("Floor"));
    floor->transform().SetPosition({0, -0.5f, 0});
    floor->AddComponent<BoxCollider>()->SetSize({40, 1, 40});
    GameObject* probeObj = world->CreateObject("controller");
    events = probeObj->AddComponent<EventsProbe>();
    GameDataManager::SetInGameMainEventManager(events);
    GameObject* rig = world->Instantiate(*db->FindPrefab("playerRig"), {0, 2.2f, -2.6f}, glm::quat(1, 0, 0, 0));
    player = rig->GetComponent<Player>();
    GameDataManager::SetPlayer(player);
    group = world->CreateObject("Enemies");
  }
  void TearDown() override {
    world.reset();
    EndStore();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world->Frame(FRAME);
  }
  void Seconds(float s) { Frames(static_cast<int>(s / FRAME + 0.5f)); }
  // One frame of exactly one physics step.
  void Step() { world->Frame(0.02f); }

  // An enemy made by a hub at `at`, facing the player; `components` and `children` (JSON lists)
  // are added to the hub object, as a stage does. Initialised as its stage would.
  Human* Spawn(const glm::vec3& at, const std::string& components = "", const std::string& children = "") {
    const std::string name = "hub" + std::to_string(++_spawned);
    std::string json = R"({"name": ")" + name + R"(", "transform": {"rotation": [0, 180, 0]},
      "components": [{"type": "HumanHub", "_ListHuman": ["Human"], "_animeController": "HumanIdle",
                      "_animFlinch": "HumanFlinch"})" +
                       (components.empty() ? "" : "," + components) + R"(],
      "children": [)" + children +
                       "]}";
    auto prefab = db->AddPrefabFromText(name, json, errors);
    for (auto& e : errors) ADD_FAILURE() << e;
    if (!prefab) return nullptr;
    hubObject = world->Instantiate(*prefab, &group->transform());
    hubObject->transform().SetPosition(at);
    HumanHub* hub = hubObject->GetComponent<HumanHub>();
    hub->Initialize(_spawned - 1);
    Human* human = hub->GetActiveHuman();
    if (human) human->Initialize();
    return human;
  }
  float WaistHeight(Human& h) { return h.GetParts(HumanParts::waist)->transform().position().y; }

  SettingsStore store{""};
  std::unique_ptr<AssetDatabase> db;
  std::unique_ptr<World> world;
  TweenScheduler* tweens = nullptr;
  EventsProbe* events = nullptr;
  Player* player = nullptr;
  GameObject* group = nullptr;
  GameObject* hubObject = nullptr;
  std::vector<std::string> errors;
  int _spawned = 0;
};

}  // namespace wf::test
