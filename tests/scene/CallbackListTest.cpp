// Callback lists: owners, one-shot lists, and changes made by handlers while the list runs.
#include <gtest/gtest.h>

#include "platform/scene/World.h"

namespace wf {
namespace {

// It overrides no hooks, so the tests use it purely as an owner whose lifetime follows its
// GameObject.
struct Holder : Behaviour {};

TEST(CallbackList, SkipsHandlersWhoseOwnerIsGoneButKeepsUnownedOnes) {
  World world;
  GameObject* a = world.CreateObject("a");
  auto* owner = a->AddComponent<Holder>();
  CallbackList<int> list;
  std::vector<std::string> ran;
  list.Add(owner, [&](int v) { ran.push_back("owned" + std::to_string(v)); });
  list.Add([&](int v) { ran.push_back("free" + std::to_string(v)); });
  list.Raise(1);
  world.Destroy(a);
  // Destroy is deferred, so a frame has to pass before the owner counts as gone.
  world.Frame(1 / 60.f);
  list.Raise(2);
  EXPECT_EQ(ran, (std::vector<std::string>{"owned1", "free1", "free2"}));
  // Counted after the second Raise: the owned handler has left the list and is not merely skipped.
  EXPECT_EQ(list.Count(), 1u);
}

TEST(CallbackList, HandlersAddedWhileRaisingWaitForTheNextRaise) {
  CallbackList<> list;
  int outer = 0, inner = 0;
  list.Add([&] {
    ++outer;
    list.Add([&] { ++inner; });
  });
  list.Raise();
  EXPECT_EQ(inner, 0);
  list.Raise();
  // The second Raise runs the outer handler again and the inner one added last time. It also adds
  // another inner handler, which waits, so inner is 1 and not 2.
  EXPECT_EQ(outer, 2);
  EXPECT_EQ(inner, 1);
}

TEST(CallbackList, HandlerMayClearOrRemoveWhileRaising) {
  CallbackList<> list;
  std::vector<int> ran;
  // Declared before the first handler so that its lambda can capture it by reference. The real id
  // arrives before any Raise.
  CallbackList<>::Id second{};
  list.Add([&] {
    ran.push_back(1);
    list.Remove(second);
  });
  second = list.Add([&] { ran.push_back(2); });
  list.Add([&] {
    ran.push_back(3);
    list.Clear();
  });
  list.Raise();
  list.Raise();
  // In the first Raise, handler 1 removes 2 before its turn and 3 empties the list, so the second
  // Raise adds nothing.
  EXPECT_EQ(ran, (std::vector<int>{1, 3}));
}

TEST(CallbackList, OneShotListEmptiesAfterRunning) {
  CallbackList<> once(true);
  int n = 0;
  once.Add([&] { ++n; });
  once.Raise();
  once.Raise();
  EXPECT_EQ(n, 1);
  EXPECT_TRUE(once.Empty());
}

TEST(CallbackList, DestroyingTheOwnerInsideTheListIsSafe) {
  World world;
  GameObject* a = world.CreateObject("a");
  auto* owner = a->AddComponent<Holder>();
  CallbackList<> list;
  int n = 0;
  list.Add(owner, [&] {
    ++n;
    world.Destroy(a);
  });
  list.Raise();
  world.Frame(1 / 60.f);
  list.Raise();
  EXPECT_EQ(n, 1);
}

TEST(CallbackList, ThrowingHandlerDoesNotStopTheOthers) {
  CallbackList<> list;
  int n = 0;
  // If this exception left Raise, it would end the test body before n was checked.
  list.Add([] { throw std::runtime_error("x"); });
  list.Add([&] { ++n; });
  list.Raise();
  EXPECT_EQ(n, 1);
}

}  // namespace
}  // namespace wf
