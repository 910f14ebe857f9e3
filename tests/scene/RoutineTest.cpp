// Routines: resumed in later frames, waiting on conditions, stopped with their object.
#include <gtest/gtest.h>

#include "platform/scene/World.h"

namespace wf {
namespace {

struct Runner : Behaviour {
  std::vector<uint64_t> frames;
  bool flag = false;
  // The frame number is stored before the suspension, so the first entry appears when the routine
  // starts. Count(3) needs three resumptions, the last of which just leaves the loop.
  Routine Count(int n) {
    for (int i = 0; i < n; ++i) {
      frames.push_back(world().time().frameCount);
      co_await NextFrame{};
    }
  }
  Routine WaitFlag() {
    // The lambda captures this, so the Runner must outlive the suspended routine.
    WaitUntil flagSet{[this] { return flag; }};
    co_await flagSet;
    frames.push_back(world().time().frameCount);
  }
};

TEST(Routine, RunsToItsFirstSuspensionAtOnceThenOncePerFrame) {
  World w;
  auto* r = w.CreateObject("r")->AddComponent<Runner>();
  // Brings frameCount to 1, so the routine's first entry is 1 and not 0.
  w.Frame(1 / 60.f);
  ASSERT_TRUE(r->StartRoutine(r->Count(3)));
  w.Frame(1 / 60.f);
  w.Frame(1 / 60.f);
  w.Frame(1 / 60.f);
  EXPECT_EQ(r->frames, (std::vector<uint64_t>{1, 2, 3}));
}

TEST(Routine, WaitsUntilItsConditionHolds) {
  World w;
  auto* r = w.CreateObject("r")->AddComponent<Runner>();
  r->StartRoutine(r->WaitFlag());
  for (int i = 0; i < 3; ++i) w.Frame(1 / 60.f);
  EXPECT_TRUE(r->frames.empty());
  r->flag = true;
  w.Frame(1 / 60.f);
  // Frames 1 to 3 found the flag false; the fourth is the first to see it true.
  EXPECT_EQ(r->frames, (std::vector<uint64_t>{4}));
}

TEST(Routine, StopsWhenItsObjectIsDeactivatedOrDestroyedAndCannotStartWhileInactive) {
  World w;
  GameObject* o = w.CreateObject("r");
  auto* r = o->AddComponent<Runner>();
  r->StartRoutine(r->Count(100));
  w.Frame(1 / 60.f);
  o->SetActive(false);
  size_t before = r->frames.size();
  w.Frame(1 / 60.f);
  EXPECT_EQ(r->frames.size(), before);
  // The refusal shows in the return value, so a caller can test it.
  EXPECT_FALSE(r->StartRoutine(r->Count(1)));
  o->SetActive(true);
  r->StartRoutine(r->Count(100));
  w.Destroy(o);
  w.Frame(1 / 60.f);  // the routine's frame must not run on a dead behaviour
  w.Frame(1 / 60.f);
  // There is no value to compare: the test passes by getting through both frames without touching
  // the destroyed object.
  SUCCEED();
}

}  // namespace
}  // namespace wf
