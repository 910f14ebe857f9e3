// The scene's pool: components and child lists take their room from it, room given back by a
// destroyed component serves the next one without a new arena, a world built on the asset worker
// goes back to the pool from the game thread, and two threads using it at once never share room.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <thread>
#include <vector>

#include "platform/scene/BlockPool.h"
#include "platform/scene/World.h"

namespace wf {
namespace {

struct Piece : Behaviour {
  int payload[12] = {};
};

TEST(ScenePool, ComponentsAndChildListsArePooledAndReused) {
  World world;
  GameObject* parent = world.CreateObject("parent");
  GameObject* child = world.CreateObject("child", &parent->transform());
  auto* piece = child->AddComponent<Piece>();
  EXPECT_TRUE(ScenePool().Owns(piece));
  EXPECT_TRUE(ScenePool().Owns(parent->childObjects().data()));
  EXPECT_TRUE(ScenePool().Owns(world.roots().data()));
  // Warm: a destroyed component's room serves the next.
  world.Destroy(piece);
  world.Frame(0.0f);
  EXPECT_EQ(child->GetComponent<Piece>(), nullptr);
  const size_t arenas = ScenePool().arenaCount();
  for (int i = 0; i < 100; ++i) {
    Piece* again = child->AddComponent<Piece>();
    EXPECT_TRUE(ScenePool().Owns(again));
    world.Destroy(again);
    world.Frame(0.0f);
  }
  EXPECT_EQ(ScenePool().arenaCount(), arenas);
}

TEST(ScenePool, AWorldBuiltOnAWorkerIsTornDownOnAnother) {
  // Assets load on a worker, which builds a scratch world; the game thread makes no objects meanwhile.
  std::unique_ptr<World> scratch;
  std::vector<Piece*> pieces;
  std::thread worker([&] {
    scratch = std::make_unique<World>();
    GameObject* root = scratch->CreateObject("root");
    for (int i = 0; i < 200; ++i) {
      Piece* p = scratch->CreateObject("o", &root->transform())->AddComponent<Piece>();
      p->payload[0] = i;
      pieces.push_back(p);
    }
  });
  worker.join();
  std::set<const void*> distinct(pieces.begin(), pieces.end());
  EXPECT_EQ(distinct.size(), pieces.size());
  for (int i = 0; i < 200; ++i) EXPECT_EQ(pieces[i]->payload[0], i);
  scratch.reset();
  World world;
  Piece* next = world.CreateObject("next")->AddComponent<Piece>();
  EXPECT_TRUE(distinct.count(next)) << "room given back on this thread serves it again";
}

TEST(ScenePool, ContainersOnTwoThreadsAtOnceNeverShareRoom) {
  constexpr int ROUNDS = 2000;
  std::vector<int, ScenePoolAllocator<int>> kept[2];
  auto churn = [&](int t) {
    for (int r = 0; r < ROUNDS; ++r) {
      std::vector<int, ScenePoolAllocator<int>> v(1 + r % 50, t * ROUNDS + r);
      for (int x : v) ASSERT_EQ(x, t * ROUNDS + r) << "another thread wrote into this room";
      if (r % 100 == 0) kept[t].push_back(r);
    }
  };
  std::thread other(churn, 1);
  churn(0);
  other.join();
  for (int t = 0; t < 2; ++t) EXPECT_EQ(kept[t].size(), size_t(ROUNDS / 100));
}

}  // namespace
}  // namespace wf
