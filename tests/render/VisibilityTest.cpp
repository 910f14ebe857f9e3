// Visibility steps raised by the headless renderer against the main camera: became visible /
// invisible on changes only, will-render each frame with the camera current.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render/Camera.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/NullRenderer.h"
#include "platform/scene/World.h"

namespace wf {
namespace {

// Runs a world with a NullRenderer frame by frame and compares the visibility steps it raised, in
// order, with an expected list. Each Watcher appends a word per step to a log it reaches through a
// pointer, which must be set before a frame can see its object: MakeBox does this, and a test that
// adds a Watcher itself must do the same. Take empties that log, so an expectation covers just the
// frames since the last Take.
class Watcher : public Behaviour {
 public:
  std::vector<std::string>* log = nullptr;
  std::string currentName;
  std::function<void()> onWillRender;
  void OnBecameVisible() override { log->push_back("visible"); }
  void OnBecameInvisible() override { log->push_back("invisible"); }
  void OnWillRenderObject() override {
    log->push_back("will");
    Camera* c = Camera::Current();
    currentName = c ? c->gameObject().name() : "none";
    // Runs last, so the step is logged and the camera's name read before a handler changes the
    // scene.
    if (onWillRender) onWillRender();
  }
};

class VisibilityTest : public ::testing::Test {
 protected:
  World world;
  std::vector<std::string> log;
  Camera* camera = nullptr;
  void SetUp() override {
    world.AddSystem<NullRenderer>();
    GameObject* cam = world.CreateObject("Main Camera");
    // The boxes' positions are chosen against this one: a box at z 0 is 10 in front of the camera,
    // one at z 5 is 15 in front, and one at z -20 is 10 behind.
    cam->transform().SetPosition({0, 0, -10});
    camera = cam->AddComponent<Camera>();
  }
  Watcher* MakeBox(const char* name, glm::vec3 pos) {
    GameObject* o = world.CreateObject(name);
    o->transform().SetPosition(pos);
    o->AddComponent<MeshFilter>()->SetMesh(Mesh::Primitive("box"));
    o->AddComponent<MeshRenderer>();
    Watcher* w = o->AddComponent<Watcher>();
    w->log = &log;
    return w;
  }
  void Frame() { world.Frame(1.0f / 60.0f); }
  std::vector<std::string> Take() {
    auto out = log;
    log.clear();
    return out;
  }
  using Steps = std::vector<std::string>;
};

TEST_F(VisibilityTest, ChangesRaiseOnceAndWillRenderEveryFrame) {
  Watcher* w = MakeBox("box", {0, 0, 0});
  Frame();
  EXPECT_EQ(Take(), (Steps{"visible", "will"}));
  EXPECT_EQ(w->currentName, "Main Camera");
  EXPECT_EQ(Camera::Current(), nullptr) << "current only while rendering";
  Frame();
  EXPECT_EQ(Take(), (Steps{"will"}));

  w->transform().SetPosition({0, 0, -20});  // behind the camera
  Frame();
  EXPECT_EQ(Take(), (Steps{"invisible"}));
  Frame();
  EXPECT_EQ(Take(), Steps{});
  w->transform().SetPosition({0, 0, 5});
  Frame();
  EXPECT_EQ(Take(), (Steps{"visible", "will"}));
}

TEST_F(VisibilityTest, NeverSeenRaisesNothingAndHidingAVisibleRendererRaisesInvisible) {
  // 500 to the side at a depth of only 10 keeps the box out of view.
  Watcher* far = MakeBox("aside", {500, 0, 0});
  Frame();
  Frame();
  EXPECT_EQ(Take(), Steps{}) << "a renderer never seen never becomes invisible";

  far->transform().SetPosition({0, 0, 0});
  Frame();
  Take();
  far->GetComponent<MeshRenderer>()->SetEnabled(false);
  Frame();
  EXPECT_EQ(Take(), (Steps{"invisible"}));
  far->GetComponent<MeshRenderer>()->SetEnabled(true);
  Frame();
  EXPECT_EQ(Take(), (Steps{"visible", "will"}));
}

TEST_F(VisibilityTest, NoMainCameraMeansNothingIsVisible) {
  MakeBox("box", {0, 0, 0});
  Frame();
  Take();
  // The camera component stays as it is; the new name alone leaves the world without a main
  // camera, so the box seen a frame earlier gets its one invisible step.
  camera->gameObject().SetName("Other");
  Frame();
  EXPECT_EQ(Take(), (Steps{"invisible"}));
}

TEST_F(VisibilityTest, WillRenderHandlersMayChangeTheScene) {
  Watcher* a = MakeBox("a", {0, 0, 0});
  Watcher* b = MakeBox("b", {1, 0, 0});
  GameObject* spare = world.CreateObject("spare");
  spare->SetActive(false);
  // The first handler hides the other renderer's object, destroys itself, wakes an object.
  a->onWillRender = [&] {
    b->gameObject().SetActive(false);
    spare->SetActive(true);
    world.Destroy(&a->gameObject());
  };
  b->onWillRender = [&] { a->gameObject().SetActive(false); };
  // The handlers act during the first frame; the later two run over the scene they left, with
  // objects hidden, woken and destroyed.
  Frame();
  Frame();
  Frame();
  EXPECT_TRUE(spare->activeSelf());
}

// Only behaviours that override will-render are asked each frame; one that does not, beside
// one that does, must not stop the other, nor one added later of either kind.
class Plain : public Behaviour {};

TEST_F(VisibilityTest, WillRenderReachesEveryOverrideBesideBehavioursWithoutOne) {
  Watcher* w = MakeBox("box", {0, 0, 0});
  GameObject& obj = w->gameObject();
  obj.AddComponent<Plain>();
  Frame();
  EXPECT_EQ(Take(), (Steps{"visible", "will"}));
  Frame();
  EXPECT_EQ(Take(), (Steps{"will"})) << "the plain behaviour dropped out, the watcher stayed";
  obj.AddComponent<Plain>();
  // Joins a box already in view, so it gets no visible step of its own: that step marks a change
  // of the renderer.
  Watcher* late = obj.AddComponent<Watcher>();
  late->log = &log;
  Frame();
  EXPECT_EQ(Take(), (Steps{"will", "will"}));
  Frame();
  EXPECT_EQ(Take(), (Steps{"will", "will"}));

  // An object whose behaviours never wanted it, until one that does comes.
  GameObject* quiet = world.CreateObject("quiet");
  quiet->AddComponent<MeshFilter>()->SetMesh(Mesh::Primitive("box"));
  quiet->AddComponent<MeshRenderer>();
  quiet->AddComponent<Plain>();
  Frame();
  Frame();
  EXPECT_EQ(Take(), (Steps{"will", "will", "will", "will"})) << "only the first box's watchers";
  Watcher* woken = quiet->AddComponent<Watcher>();
  woken->log = &log;
  Frame();
  // Two watchers on the first box and one on quiet make three. Quiet was already in view for two
  // frames, so its watcher starts with will.
  EXPECT_EQ(Take(), (Steps{"will", "will", "will"}));
}

}  // namespace
}  // namespace wf
