// The object lifecycle: order of steps, creation inside steps, activation, deferred destruction.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/World.h"

namespace wf {
namespace {

// Global, so the hooks can write to it without knowing the fixture. It outlives a single test,
// which is why SetUp clears it.
std::vector<std::string> g_log;

// Records every step it gets; optional actions run inside a chosen step.
class Probe : public Behaviour {
 public:
  std::string id = "?";
  int order = 0;
  // Empty by default and tested before the call. Each runs after its step is logged, so the log
  // shows the step ahead of whatever the action causes.
  std::function<void(Probe&)> onAwake, onStart, onUpdate, onFixed, onDestroy;
  // Lower values run first, and negative ones come before the default 0.
  int ExecutionOrder() const override { return order; }

 protected:
  void Awake() override {
    g_log.push_back(id + ".Awake");
    if (onAwake) onAwake(*this);
  }
  void OnEnable() override { g_log.push_back(id + ".OnEnable"); }
  void Start() override {
    g_log.push_back(id + ".Start");
    if (onStart) onStart(*this);
  }
  void FixedUpdate() override {
    g_log.push_back(id + ".FixedUpdate");
    if (onFixed) onFixed(*this);
  }
  void Update() override {
    g_log.push_back(id + ".Update");
    if (onUpdate) onUpdate(*this);
  }
  void OnDisable() override { g_log.push_back(id + ".OnDisable"); }
  void OnDestroy() override {
    g_log.push_back(id + ".OnDestroy");
    if (onDestroy) onDestroy(*this);
  }
};

// Only Update overridden: the cheapest kind of behaviour.
class Counter : public Behaviour {
 public:
  int updates = 0;
  void Update() override { ++updates; }
};

// Each test gets a new fixture and so a new World, but the log is global and has to be emptied by
// hand.
class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override { g_log.clear(); }
  World world;
  void Frame() { world.Frame(1.0f / 60.0f); }
  // Every step logged since the last call.
  std::vector<std::string> TakeAll() {
    auto out = g_log;
    g_log.clear();
    return out;
  }
  // The same without fixed steps, whose count per frame depends on the clock.
  std::vector<std::string> Take() {
    std::vector<std::string> out;
    // TakeAll empties the log, so the fixed steps filtered out here are dropped and do not turn up
    // in a later call.
    for (auto& s : TakeAll())
      if (s.find(".FixedUpdate") == std::string::npos) out.push_back(s);
    return out;
  }
  // A probe whose id is known before its Awake: built while the object is inactive.
  Probe* Make(GameObject* o, std::string id, int order = 0) {
    // On an active object AddComponent would run Awake at once, while the id is still "?". The old
    // flag is remembered so that an inactive object stays inactive. Switching an active object off
    // and on also sends OnDisable and OnEnable to components it already has, so tests that add a
    // second probe discard or search the log.
    bool was = o->activeSelf();
    auto* holder = o;
    if (was) holder->SetActive(false);
    Probe* p = holder->AddComponent<Probe>();
    p->id = std::move(id);
    // Has to be set before activation, because the order is already used for Awake.
    p->order = order;
    if (was) holder->SetActive(true);
    return p;
  }
};

using Steps = std::vector<std::string>;

TEST_F(LifecycleTest, FirstFramesRunStepsInOrder) {
  GameObject* o = world.CreateObject("o");
  Make(o, "a");
  // Both steps ran inside Make, when the object was switched back on; no frame was needed.
  EXPECT_EQ(Take(), (Steps{"a.Awake", "a.OnEnable"}));
  Frame();  // 1/60 s: no fixed step yet
  EXPECT_EQ(TakeAll(), (Steps{"a.Start", "a.Update"}));
  Frame();  // 2/60 s > 0.02 s: one fixed step before Update
  EXPECT_EQ(TakeAll(), (Steps{"a.FixedUpdate", "a.Update"}));
}

TEST_F(LifecycleTest, ExecutionOrderSortsAwakeStartAndUpdate) {
  GameObject* o = world.CreateObject("o");
  o->SetActive(false);
  auto* a = o->AddComponent<Probe>();
  a->id = "a";
  auto* b = o->AddComponent<Probe>();
  b->id = "b";
  b->order = -5;
  auto* c = o->AddComponent<Probe>();
  c->id = "c";
  c->order = -10;
  o->SetActive(true);
  // Awake and OnEnable run as a pair for one component before the next one begins. The orders -10,
  // -5 and 0 give c, b, a, the reverse of the order in which they were added.
  EXPECT_EQ(Take(), (Steps{"c.Awake", "c.OnEnable", "b.Awake", "b.OnEnable", "a.Awake", "a.OnEnable"}));
  Frame();
  // Unlike the Awake and OnEnable pairs, the Start calls finish for the three components before
  // the first Update.
  EXPECT_EQ(Take(), (Steps{"c.Start", "b.Start", "a.Start", "c.Update", "b.Update", "a.Update"}));
}

// Components created inside each step: Awake and OnEnable at once, Start and the first Update
// in the next frame.
class CreationDuringStep : public LifecycleTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(CreationDuringStep, NewComponentWaitsForNextFrame) {
  const std::string step = GetParam();
  GameObject* o = world.CreateObject("o");
  Probe* maker = Make(o, "m");
  // Update and FixedUpdate recur, so without this flag a later frame would create another "n" and
  // log its steps too.
  bool made = false;
  auto make = [&](Probe& self) {
    if (made) return;
    made = true;
    GameObject* n = self.world().CreateObject("n");
    // Inactive while the id is set, for the same reason as in Make.
    n->SetActive(false);
    auto* p = n->AddComponent<Probe>();
    p->id = "n";
    n->SetActive(true);
  };
  auto only = [](const Steps& all) {
    Steps out;
    // rfind with position 0 is a prefix test. It leaves out the maker's steps, and n.FixedUpdate
    // is dropped because its count depends on the clock.
    for (auto& s : all)
      if (s.rfind("n.", 0) == 0 && s != "n.FixedUpdate") out.push_back(s);
    return out;
  };
  Take();
  // The maker had its Awake inside Make, so this case needs a second object. Its probe keeps the
  // id "?", which the filter removes.
  if (step == "Awake") {
    GameObject* o2 = world.CreateObject("o2");
    o2->SetActive(false);
    o2->AddComponent<Probe>()->onAwake = make;
    o2->SetActive(true);
  }
  if (step == "Start") maker->onStart = make;
  if (step == "Update") maker->onUpdate = make;
  if (step == "FixedUpdate") maker->onFixed = make;
  // Start and Update make the object in the first frame. FixedUpdate needs the second, since 1/60
  // s is less than the 0.02 s step. For Awake it is already made and no frame runs here.
  for (int i = 0; i < 3 && !made; ++i) Frame();
  ASSERT_TRUE(made);
  // The frame that created n is over, yet n has no Start or Update. This holds even for
  // FixedUpdate, which runs before Update in the same frame.
  EXPECT_EQ(only(Take()), (Steps{"n.Awake", "n.OnEnable"})) << step;
  Frame();
  EXPECT_EQ(only(Take()), (Steps{"n.Start", "n.Update"})) << step;
}

// The lambda names each case after its step, so a failure shows the step and not an index.
INSTANTIATE_TEST_SUITE_P(Steps, CreationDuringStep, ::testing::Values("Awake", "Start", "FixedUpdate", "Update"),
                         [](const auto& info) { return std::string(info.param); });

TEST_F(LifecycleTest, StartWaitsWhileInactiveAndActivationTogglesEnable) {
  GameObject* parent = world.CreateObject("parent");
  GameObject* child = world.CreateObject("child", &parent->transform());
  parent->SetActive(false);
  // The child's own flag is on, but an inactive parent is enough to hold back even Awake.
  auto* p = child->AddComponent<Probe>();
  p->id = "c";
  Frame();
  Frame();
  EXPECT_TRUE(Take().empty()) << "nothing runs under an inactive parent";
  parent->SetActive(true);
  EXPECT_EQ(Take(), (Steps{"c.Awake", "c.OnEnable"}));
  Frame();
  EXPECT_EQ(Take(), (Steps{"c.Start", "c.Update"}));
  parent->SetActive(false);
  EXPECT_EQ(Take(), (Steps{"c.OnDisable"}));
  child->SetActive(false);  // own flag off under an inactive parent: nothing more
  parent->SetActive(true);
  // The parent is active again, but the child's own flag is still off, so it stays inactive.
  EXPECT_TRUE(Take().empty());
  child->SetActive(true);
  // Awake and Start do not repeat on reactivation.
  EXPECT_EQ(Take(), (Steps{"c.OnEnable"}));
  p->SetEnabled(false);
  EXPECT_EQ(Take(), (Steps{"c.OnDisable"}));
  Frame();
  EXPECT_TRUE(Take().empty()) << "a disabled behaviour gets no Update";
}

TEST_F(LifecycleTest, DestroyIsDeferredChildrenFirstDisableThenDestroy) {
  GameObject* parent = world.CreateObject("parent");
  GameObject* child = world.CreateObject("child", &parent->transform());
  Make(parent, "p");
  Make(child, "c");
  Frame();
  Take();
  // Taken while both objects are alive, so that the later checks can see the handles turn empty.
  Ref<GameObject> pr(parent), cr(child);
  parent->GetComponent<Probe>()->onUpdate = [&](Probe& self) {
    // Called from inside the parent's own Update. The child still gets its Update in this frame,
    // and the teardown follows with the child first.
    self.world().Destroy(&self.gameObject());
    EXPECT_TRUE(pr) << "still present until the frame ends";
  };
  Frame();
  EXPECT_EQ(Take(), (Steps{"p.Update", "c.Update", "c.OnDisable", "c.OnDestroy", "p.OnDisable", "p.OnDestroy"}));
  EXPECT_FALSE(pr);
  EXPECT_FALSE(cr);
  EXPECT_TRUE(world.roots().empty());
}

TEST_F(LifecycleTest, DestroyedInItsOwnCreationStepRunsNothingElse) {
  GameObject* o = world.CreateObject("o");
  o->SetActive(false);
  auto* p = o->AddComponent<Probe>();
  p->id = "d";
  p->onAwake = [](Probe& self) { self.world().Destroy(&self.gameObject()); };
  o->SetActive(true);
  Frame();
  // The object never reached OnEnable, so it gets no OnDisable either; OnDestroy still answers the
  // Awake that did run.
  EXPECT_EQ(Take(), (Steps{"d.Awake", "d.OnDestroy"}));
}

TEST_F(LifecycleTest, RefReadsNoneAfterDestroyEvenWhenSlotIsReused) {
  GameObject* a = world.CreateObject("a");
  auto* c = a->AddComponent<Counter>();
  Ref<GameObject> ra(a);
  Ref<Counter> rc(c);
  // Read while the object is alive, to compare with the slots of the new objects below.
  uint32_t slot = ra.Slot();
  world.Destroy(a);
  Frame();
  EXPECT_FALSE(ra);
  EXPECT_FALSE(rc);
  EXPECT_TRUE(ra == nullptr);
  // New objects take the freed slots; the old handles must not see them.
  std::vector<GameObject*> fresh;
  for (int i = 0; i < 4; ++i) fresh.push_back(world.CreateObject("n"));
  bool reused = false;
  // Which of the four new objects gets the old slot is left open; one match is enough.
  for (auto* f : fresh) reused |= Ref<GameObject>(f).Slot() == slot;
  EXPECT_TRUE(reused);
  // The slot is occupied again, so a handle that went by slot number alone would return the new
  // object here.
  EXPECT_EQ(ra.Get(), nullptr);
}

TEST_F(LifecycleTest, DestroyingOneComponentKeepsTheObject) {
  GameObject* o = world.CreateObject("o");
  auto* a = Make(o, "a");
  Make(o, "b");
  Frame();
  Take();
  world.Destroy(a);
  Frame();
  // The destroyed component still gets the Update of the frame in which it is removed, because
  // removal waits for the frame's end.
  EXPECT_EQ(Take(), (Steps{"a.Update", "b.Update", "a.OnDisable", "a.OnDestroy"}));
  EXPECT_EQ(o->GetComponent<Probe>()->id, "b");
}

TEST_F(LifecycleTest, ExceptionInUpdateIsReportedAndNextBehaviourStillRuns) {
  GameObject* o = world.CreateObject("o");
  auto* a = Make(o, "a");
  Make(o, "b");
  a->onUpdate = [](Probe&) { throw std::runtime_error("boom"); };
  std::vector<std::string> seen;
  // The list is reached through a free function and not through the world, and the handler writes
  // to a local vector. Naming o as owner ties the handler to this test's object.
  UnhandledErrors().Add(
      o, [&](const std::string& msg, const std::string& where) { seen.push_back(msg + "@" + where); });
  Frame();
  // The text before the @ is the exception's message, and the text after it is the step that
  // threw.
  EXPECT_EQ(seen, (Steps{"boom@Update"}));
  // The log also holds the creation steps and the toggling done by the second Make, so the test
  // searches for one entry instead of comparing the whole list.
  auto log = Take();
  EXPECT_NE(std::find(log.begin(), log.end(), "b.Update"), log.end());
}

TEST_F(LifecycleTest, OnlyOverriddenHooksStayOnTheLists) {
  GameObject* o = world.CreateObject("o");
  auto* c = o->AddComponent<Counter>();
  for (int i = 0; i < 10; ++i) Frame();
  // The first frame counts too, since Start and the first Update share a frame.
  EXPECT_EQ(c->updates, 10);
}

}  // namespace
}  // namespace wf
