// Shared fixture of the body tests: a World with physics, tweens and an in-memory settings
// store, the project's layer table, and a small code-built enemy (a root Human with box parts).
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "bodies/CatchableObj.h"
#include "bodies/Human.h"
#include "bodies/HumanChild.h"
#include "foundation/GameDataManager.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/LayerTable.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/World.h"
#include "platform/store/SettingsStore.h"
#include "platform/tween/TweenScheduler.h"

namespace wf::test {

// Sets up the global state the body tests depend on, steps time and assembles enemies without
// asset files. SetUp installs the layer table, game mode and settings store before it creates the
// world, and TearDown takes the world down before the store. Tests then call MakeEnemy, advance
// with Frames and can pass a FakeContact where a real collision would be reported.
inline constexpr float FRAME = 1.0f / 60.0f;

class BodiesWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    Layers::SetTable(LayerTable::FromFile(std::string(WEBFLING_SOURCE_ASSETS "/layers.json")));
    GameDataManager::ResetForTests();
    GameDataManager::SetGameMode(GameMode::main);
    store = std::make_unique<SettingsStore>("");
    SettingsStore::SetCurrent(store.get());
    world = std::make_unique<World>();
    // Physics is given the layer table here, so SetTable has to run earlier.
    world->AddSystem<PhysicsWorld>(Layers::Table());
    tweens = &world->AddSystem<TweenScheduler>();
  }
  void TearDown() override {
    // The world goes first, so that its objects still find the settings store and game data while
    // they are destroyed.
    world.reset();
    // The store lives until the fixture itself is destroyed, so the global pointer is cleared
    // before then.
    SettingsStore::SetCurrent(nullptr);
    GameDataManager::ResetForTests();
  }
  void Frames(int n, float dt = FRAME) {
    for (int i = 0; i < n; ++i) world->Frame(dt);
  }

  struct Enemy {
    GameObject* root = nullptr;
    Human* human = nullptr;
    std::vector<HumanChild*> parts;  // waist, head, forearmL
  };
  // A ragdoll-state enemy (no animator) on layer "Human<index+1>" at x.
  Enemy MakeEnemy(int index, float x) {
    Enemy e;
    e.root = world->CreateObject("enemy" + std::to_string(index));
    // The tag counts from 0 and the layer name from 1: index 0 gives tag "Enemy0" on layer 20,
    // named "Human1".
    e.root->SetTag("Enemy" + std::to_string(index));
    e.root->SetLayer(Layers::NameToLayer("catchableParent"));
    e.root->transform().SetPosition({x, 0, 0});
    auto* rootBody = e.root->AddComponent<Rigidbody>();
    rootBody->SetIsKinematic(true);
    e.human = e.root->AddComponent<Human>();
    e.human->SetChildLayer(20 + index);
    const HumanParts types[] = {HumanParts::waist, HumanParts::head, HumanParts::forearmL};
    const char* names[] = {"waist", "head", "forearmL"};
    for (int i = 0; i < 3; ++i) {
      GameObject* p = world->CreateObject(names[i], &e.root->transform());
      p->SetLayer(20 + index);
      // Heights come out as 1.0, 1.5 and 2.0 for waist, head and forearmL.
      p->transform().SetLocalPosition({0, 1.0f + 0.5f * i, 0});
      p->AddComponent<BoxCollider>()->SetSize(glm::vec3(0.3f));
      auto* rb = p->AddComponent<Rigidbody>();
      // Masses fall from 3 to 2 to 1 in the same order.
      rb->SetMass(3.0f - i);
      auto* part = p->AddComponent<HumanChild>();
      part->SetParentHuman(e.human);
      part->SetPartsType(types[i]);
      e.parts.push_back(part);
    }
    // Initialize runs only once all parts exist and know their Human, first on the root and then
    // on the parts.
    e.human->Initialize();
    for (auto* part : e.parts) part->Initialize();
    return e;
  }

  // A contact as the physics layer reports it: the other object and one point.
  struct FakeContact {
    ContactPoint point;
    Collision collision;
    // The collision keeps a pointer to this object's own point and to the other object, so use it
    // in place: a copied FakeContact would still refer to the first one's point.
    FakeContact(GameObject& other, const glm::vec3& at) {
      point.point = at;
      collision._gameObject = &other;
      collision._contacts = &point;
      collision._contactCount = 1;
    }
  };

  std::unique_ptr<SettingsStore> store;
  std::unique_ptr<World> world;
  // Belongs to the world, so it must not be used after TearDown has reset that.
  TweenScheduler* tweens = nullptr;
};

}  // namespace wf::test
