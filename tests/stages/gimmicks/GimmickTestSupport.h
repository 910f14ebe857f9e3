// A physics world for gimmick tests: the body-test fixture (layers, physics, tweens, a memory
// settings store, code-built enemies) plus an asset database, so gimmicks are built from JSON
// templates exactly as stages build them.
#pragma once
#include <string>
#include <vector>

#include "bodies/BodiesTestSupport.h"
#include "platform/scene/Assets.h"

namespace wf::test {

class GimmickWorld : public BodiesWorld {
 protected:
  void SetUp() override {
    BodiesWorld::SetUp();
    world = std::make_unique<World>(&db);
    world->AddSystem<PhysicsWorld>(Layers::Table());
    tweens = &world->AddSystem<TweenScheduler>();
  }
  void TearDown() override {
    world.reset();
    BodiesWorld::TearDown();
  }
  GameObject* Build(const std::string& json, const glm::vec3& at = glm::vec3(0.0f)) {
    std::vector<std::string> errors;
    std::string name(1, 'T');
    name += std::to_string(_built++);  // (not "T" + …: a false -Wstringop-overflow in GCC 12)
    auto p = db.AddPrefabFromText(name, json, errors);
    for (auto& e : errors) ADD_FAILURE() << e;
    if (!p) return nullptr;
    GameObject* o = world->Instantiate(*p);
    o->transform().SetPosition(at);
    return o;
  }
  // A plain catchable on the "Wall" layer (gimmicks ignore what touches them from it).
  GameObject* WallObject() {
    GameObject* w = world->CreateObject("wall");
    w->SetLayer(Layers::NameToLayer("Wall"));
    return w;
  }

  AssetDatabase db{"/nonexistent-assets"};
  int _built = 0;
};

}  // namespace wf::test
