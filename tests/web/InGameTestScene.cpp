/*
 * Builds a small world around one InGameManager, so that tests can drive its touch loop and read
 * back what it stored and reported. The constructor opens the store, fills an asset database with
 * test assets and a rig written as JSON, adds the systems, and instantiates the rig. Initialize is
 * a separate step, so a test can first write stored values or set callbacks that the manager
 * should find. The event helpers read the local analytics of this run, and the Add helpers put
 * touch targets into the running world.
 */
#include "web/InGameTestScene.h"

#include <cmath>

#include <gtest/gtest.h>

#include "platform/render/Camera.h"
#include "platform/services/LocalAnalytics.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIRect.h"
#include "services/StatbookManager.h"
#include "support/GameScene.h"

namespace wf::test {

// It takes over the described fields of CatchableObj and adds none of its own.
void CountingCatchable::Describe(ComponentFields<CountingCatchable>& f) { f.Inherit<CatchableObj>(); }
WF_REGISTER_COMPONENT(CountingCatchable)

namespace {

// The object paths in this text start below the rig's root, as in "Controller/handParent/start",
// so renaming a child means changing each path that passes through it and the paths tests give to
// Find.
std::string RigTemplate(const InGameSceneOptions& o) {
  std::string bundle;
  // Joins the names as quoted JSON strings: Stage_01 and Stage_02 become "Stage_01", "Stage_02",
  // and no names leave an empty list. Names go in unescaped, so they must hold no quotes or
  // backslashes.
  for (size_t i = 0; i < o.stages.size(); ++i) bundle += (i ? ", \"" : "\"") + o.stages[i] + "\"";
  // The text brings its own leading comma because it follows the last fixed child. Left empty, it
  // keeps the list of children valid.
  std::string effects;
  if (o.effects)
    effects = R"(, {"name": "Effects", "components": [{"type": "EffectManager", "_missRope": "TestMissRope"}]})";
  // The Rope's attachments run from the hand's start point through way0 and way1 to the end, the
  // same objects the manager gets as its line positions. The audio source fields all point to
  // Controller, which carries a single AudioSource.
  return R"({
  "name": "TestRig",
  "children": [
    {"name": "Main Camera", "transform": {"position": [)" +
         std::to_string(o.cameraPosition.x) + ", " + std::to_string(o.cameraPosition.y) + ", " +
         std::to_string(o.cameraPosition.z) + R"(]},
     "components": [{"type": "Camera"}]},
    {"name": "Player", "components": [{"type": "Player"}]},
    {"name": "Controller",
     "components": [
       {"type": "AudioSource"},
       {"type": "InGameManager",
        "_player": "Player",
        "_stageManager": "Stages",
        "_handParent": "Controller/handParent",
        "_springjoint": "Controller/spring",
        "_webLineStartPos": "Controller/handParent/start",
        "_missWebLineStartPos": "Controller/handParent/start",
        "_webLineEndPos": "Controller/end",
        "_webLineWayPosList": ["Controller/way0", "Controller/way1"],
        "_webRope": "Controller/rope",
        "_catchWeb": "Controller/catchWeb",
        "_audioSouceWebShot": "Controller",
        "_listAudioClipWebShot": ["testShot"],
        "_listAudioClipWebRelease": ["testRelease"],
        "_audioSouceWebCatch": "Controller",
        "_listAudioClipWebCatch": ["testCatch"],
        "_audioSouceFastSwipe": "Controller",
        "_listAudioClipFastSwipe": ["testWind"]}],
     "children": [
       {"name": "handParent", "transform": {"position": [0.3, 0.6, 0.5]},
        "children": [{"name": "start", "transform": {"position": [0, 0, 0.2]}}]},
       {"name": "spring", "components": [
         {"type": "Rigidbody", "isKinematic": true, "useGravity": false},
         {"type": "SpringJoint", "damper": 2}]},
       {"name": "end", "components": [{"type": "CloneSpawner"}]},
       {"name": "catchWeb", "components": [{"type": "CloneSpawner"}]},
       {"name": "way0"},
       {"name": "way1"},
       {"name": "rope", "components": [
         {"type": "Rope", "attachments": [{"target": "Controller/handParent/start"}, {"target": "Controller/way0"},
                                          {"target": "Controller/way1"}, {"target": "Controller/end"}]},
         {"type": "RopeRenderer", "materials": ["testWeb"]}]}
     ]},
    {"name": "Stages", "components": [{"type": "StageManager", "_levelBundleList": [{"list": [)" +
         bundle + R"(]}]}]})" + effects + R"(
  ]
})";
}

// It holds no enemies, so it counts as cleared in its first frame.
const char* EMPTY_STAGE = R"({"name": "EmptyStage", "tag": "Stage", "components": [{"type": "GameStage"}]})";
// Its two points are rigid bodies half a unit apart, with gravity off so they do not fall on their
// own.
const char* MISS_ROPE = R"({
  "name": "TestMissRope",
  "components": [{"type": "MissRope", "_pointList": ["p0", "p1"]}],
  "children": [
    {"name": "p0", "components": [{"type": "Rigidbody", "useGravity": false}]},
    {"name": "p1", "transform": {"position": [0, 0, 0.5]}, "components": [{"type": "Rigidbody", "useGravity": false}]}
  ]
})";

// A parse error marks the test as failed under the asset's name but does not stop it, so all the
// errors of a text are listed.
void AddPrefab(AssetDatabase& db, const std::string& name, const std::string& json) {
  std::vector<std::string> errors;
  db.AddPrefabFromText(name, json, errors);
  for (auto& e : errors) ADD_FAILURE() << name << ": " << e;
}

}  // namespace

InGameScene::InGameScene(const InGameSceneOptions& options) {
  // The store opens first and closes last, so it spans the world's whole life.
  BeginStore(store);
  LoadShippedLayers();

  // The world gets a plain pointer to this database, so the database has to outlive it.
  db = std::make_unique<AssetDatabase>(WEBFLING_SOURCE_ASSETS);
  if (options.gameAssets)
    for (auto& e : db->LoadAll()) ADD_FAILURE() << e;
  // The rope is red and opaque, so showing and hiding it is plain to see.
  db->Add(Material::kAssetKind, "testWeb", Material::Make(Color(1, 0, 0, 1), false));
  // The clip names must match those in the rig. Each clip is only 64 samples long.
  for (const char* clip : {"testShot", "testRelease", "testCatch", "testWind"})
    db->Add(AudioClip::kAssetKind, clip, AudioClip::FromMono(clip, std::vector<float>(64, 0.1f)));
  AddPrefab(*db, "EmptyStage", EMPTY_STAGE);
  AddPrefab(*db, "TestMissRope", MISS_ROPE);
  AddPrefab(*db, "TestRig", RigTemplate(options));

  world = std::make_unique<World>(db.get());
  input = &world->AddSystem<PointerInput>();
  world->AddSystem<UIEventSystem>(*world);
  // The layer table is read here, so the shipped layers have to be loaded before this point.
  physics = &world->AddSystem<PhysicsWorld>(Layers::Table());
  // Without the game's assets there is no gravity, so bodies stay where a test puts them. Real
  // stages keep it, since their enemies are thrown to the floor.
  if (!options.gameAssets) physics->SetGravity(glm::vec3(0.0f));
  tweens = &world->AddSystem<TweenScheduler>();
  audio = &world->AddSystem<AudioSystem>(true);
  ServicesConfig cfg;
  cfg.defaultsFile = std::string(WEBFLING_SOURCE_ASSETS) + "/services.json";
  cfg.hapticDevice = false;
  services = &world->AddSystem<Services>(cfg);

  world->CreateObject("Statbook")->AddComponent<StatbookManager>();
  // The prefab is looked up by name, so TestRig must already be in the database.
  rig = world->Instantiate(*db->FindPrefab("TestRig"));
  igm = rig->GetComponentInChildren<InGameManager>();
}

InGameScene::~InGameScene() {
  // The world goes first, while the store is still open and the database still exists. The plain
  // pointers to its systems and to the rig are invalid from here on.
  world.reset();
  EndStore();
}

void InGameScene::Initialize() { igm->Initialize(); }

// Searches from the newest event back and looks only at the latest one of that name. If the
// parameter is missing there or is not an int64, the answer is -1, even when an older event has
// it.
int64_t InGameScene::LastEventInt(const std::string& event, const std::string& param) const {
  const auto& events = services->localAnalytics().eventsThisRun();
  for (auto it = events.rbegin(); it != events.rend(); ++it) {
    if (it->name != event) continue;
    for (auto& p : it->params)
      if (p.name == param)
        if (auto* v = std::get_if<int64_t>(&p.value)) return *v;
    return -1;
  }
  return -1;
}

// Works like LastEventInt for doubles. NaN stands for "not found" because it equals nothing, so a
// comparison in a test fails instead of matching by chance.
double InGameScene::LastEventDouble(const std::string& event, const std::string& param) const {
  const auto& events = services->localAnalytics().eventsThisRun();
  for (auto it = events.rbegin(); it != events.rend(); ++it) {
    if (it->name != event) continue;
    for (auto& p : it->params)
      if (p.name == param)
        if (auto* v = std::get_if<double>(&p.value)) return *v;
    break;
  }
  return std::nan("");
}

int InGameScene::EventCount(const std::string& event) const {
  int n = 0;
  // The comparison adds 1 for a match and 0 otherwise.
  for (auto& e : services->localAnalytics().eventsThisRun()) n += e.name == event;
  return n;
}

GameObject* InGameScene::AddUIButton(float x, float y) {
  GameObject* canvas = world->CreateObject("Canvas");
  canvas->AddComponent<Canvas>();
  canvas->AddComponent<CanvasScaler>();
  GameObject* button = world->CreateObject("button", &canvas->transform());
  button->SetLayer(Layers::NameToLayer("UI"));
  auto* r = button->AddComponent<UIRect>();
  // At half a pixel per unit the button is 100 pixels on each side.
  r->SetSizeDelta(glm::vec2(200, 200));
  // Canvas units are centred on the screen; the default scaler makes one unit half a pixel here.
  r->SetAnchoredPosition(glm::vec2(x - CX, y - CY) * 2.0f);
  button->AddComponent<UIImage>();
  button->AddComponent<UIButton>();
  return button;
}

Transform* InGameScene::Find(const std::string& path) const { return rig->transform().Find(path); }

// The box sits at height 1 on the catchable layer, and with x at 0 a press at the screen's centre
// hits it. Its own gravity is off too, so it hangs still until it is caught, also in a world that
// has gravity.
CountingCatchable* InGameScene::AddBox(float z, float mass, float size, float x) {
  GameObject* box = world->CreateObject("box");
  box->SetLayer(Layers::NameToLayer("catchable"));
  box->transform().SetPosition(glm::vec3(x, 1, z));
  auto* body = box->AddComponent<Rigidbody>();
  body->SetMass(mass);
  body->SetUseGravity(false);
  box->AddComponent<BoxCollider>()->SetSize(glm::vec3(size));
  return box->AddComponent<CountingCatchable>();
}

}  // namespace wf::test
