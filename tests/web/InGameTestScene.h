// A small in-game world for the controller's tests: the engine systems in frame order, a camera
// at (0, 1, 0) looking along +z on a 540 × 960 screen, the player rig, the controller with its web
// rig (kinematic spring anchor, rope start, way points, end point, catch web, rope renderer) and a
// stage manager, built from one template so every field is bound as a scene would bind it.
// Bodies to catch are added in code; the pointer is driven through the input layer.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "bodies/CatchableObj.h"
#include "foundation/GameDataManager.h"
#include "foundation/SaveDataManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/input/PointerInput.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/LayerTable.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/scene/Assets.h"
#include "platform/scene/World.h"
#include "platform/services/Services.h"
#include "platform/store/SettingsStore.h"
#include "platform/tween/TweenScheduler.h"
#include "platform/ui/UIEventSystem.h"
#include "web/InGameManager.h"

namespace wf::test {

// A catchable prop that counts what the web told it.
class CountingCatchable : public CatchableObj {
  WF_COMPONENT(CountingCatchable)
 public:
  int catches = 0;
  int releases = 0;

 protected:
  void OnCatchUnique() override { ++catches; }
  void OnReleaseUnique() override { ++releases; }
};

struct InGameSceneOptions {
  // Stage templates of bundle 0; empty: no stage is loaded.
  std::vector<std::string> stages;
  bool effects = false;  // an EffectManager with a missed-rope template
  // Loads every asset of the game (real stages, humans, materials) and keeps gravity on.
  bool gameAssets = false;
  glm::vec3 cameraPosition{0, 1, 0};
};

class InGameScene {
 public:
  static constexpr float DT = 1.0f / 60.0f;
  static constexpr float CX = 270, CY = 480;  // the screen centre: straight ahead

  explicit InGameScene(const InGameSceneOptions& options = {});
  ~InGameScene();

  // Sets a stored value before Initialize reads it.
  SettingsStore& Store() { return store; }
  // What GameMainManager does before the first frame.
  void Initialize();

  // A box prop on layer "catchable", centred on the camera's axis at depth z, no gravity.
  CountingCatchable* AddBox(float z, float mass = 2.0f, float size = 0.5f, float x = 0.0f);

  void Frames(int n = 1) {
    for (int i = 0; i < n; ++i) world->Frame(DT);
  }
  void Seconds(float s) { Frames(static_cast<int>(s / DT + 0.5f)); }
  void Press(float x, float y) { input->Feed({PointerAction::Down, x, y}); }
  void Move(float x, float y) { input->Feed({PointerAction::Move, x, y}); }
  void Release(float x, float y) { input->Feed({PointerAction::Up, x, y}); }
  // A whole frame with the pointer put down at (x, y).
  void PressFrame(float x, float y) {
    Press(x, y);
    Frames(1);
  }

  int PlayCount(const std::string& clip) const { return audio->PlayCount(clip); }
  // An integer parameter of the last analytics event of that name sent this run (-1: none).
  int64_t LastEventInt(const std::string& event, const std::string& param) const;
  // A number parameter of the last such event (NaN: none).
  double LastEventDouble(const std::string& event, const std::string& param) const;
  int EventCount(const std::string& event) const;
  // A pressable UI control on layer "UI" centred on the screen point.
  GameObject* AddUIButton(float x, float y);
  Transform& Controller() const { return igm->transform(); }
  Transform* Find(const std::string& path) const;

  SettingsStore store{""};
  std::unique_ptr<AssetDatabase> db;
  std::unique_ptr<World> world;
  PointerInput* input = nullptr;
  PhysicsWorld* physics = nullptr;
  TweenScheduler* tweens = nullptr;
  AudioSystem* audio = nullptr;
  Services* services = nullptr;
  InGameManager* igm = nullptr;
  GameObject* rig = nullptr;
};

}  // namespace wf::test
