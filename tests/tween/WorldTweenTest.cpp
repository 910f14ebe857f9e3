// Tweens inside a running world: the two clocks under a time scale, links and targets dying with
// their objects, handler owners, and the Tween shorthand.
#include <gtest/gtest.h>

#include <memory>

#include "TweenTestSupport.h"
#include "platform/log/Log.h"
#include "platform/scene/World.h"
#include "platform/tween/Tween.h"

namespace wf {
namespace {

using test::EventLog;

// Runs tweens as a system of a World, so that world frames move them and the lifetimes of objects,
// components and the world itself decide when they stop. The fixture shares one world, its
// scheduler and an event log; Frames moves time on and Logged names each tween's events. Destroy
// takes effect only at the end of a frame, so tests run at least one more frame before checking
// what a death did. The last two tests use no fixture, because they need to be without a world or
// to end one themselves.
class Owner : public Behaviour {};

class WorldTweens : public ::testing::Test {
 protected:
  World world;
  // The world owns the scheduler; this reference is good for as long as the fixture.
  TweenScheduler& tweens = world.AddSystem<TweenScheduler>();
  EventLog log;
  // 64 frames make one second of real time, and of game time too while timeScale is 1.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Frame(1.0f / 64.0f);
  }
  // The handle is passed by value, but its setters act on the tween it names. The name prefix
  // keeps several tweens apart in one log.
  TweenHandle Logged(TweenHandle h, const std::string& name) {
    return h.OnStart(log.Note(name + ".start"))
        .OnUpdate(log.Note(name + ".update"))
        .OnComplete(log.Note(name + ".complete"))
        .OnKill(log.Note(name + ".kill"));
  }
};

TEST_F(WorldTweens, DelayedCallsRunInRealTimeAndTweensInGameTime) {
  world.time().timeScale = 0.5f;
  float game = 0, real = 0;
  int calledAt = -1;
  tweens.To([&] { return game; }, [&](float v) { game = v; }, 1.0f, 1.0f).SetEase(Ease::Linear);
  tweens.To([&] { return real; }, [&](float v) { real = v; }, 1.0f, 1.0f).SetEase(Ease::Linear).SetRealTime();
  // The callback captures the loop counter by reference, so it records the number of the frame it
  // runs in.
  int frame = 0;
  tweens.DelayedCall(1.0f, [&] { calledAt = frame; });
  for (frame = 1; frame <= 64; ++frame) world.Frame(1.0f / 64.0f);
  EXPECT_EQ(calledAt, 64);      // one real second
  EXPECT_FLOAT_EQ(game, 0.5f);  // half a game second
  EXPECT_EQ(real, 1.0f);
}

TEST_F(WorldTweens, LinkedTweenDiesWithItsObjectWithoutHandlers) {
  GameObject* label = world.CreateObject("label");
  float v = 0;
  TweenHandle h = Logged(tweens.To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 1.0f), "t").SetLink(label);
  // The inner setters throw their values away, so v is moved by the first tween alone.
  SequenceHandle seq = tweens.Sequence()
                           .Append(Logged(tweens.To([&] { return v; }, [&](float) {}, 1.0f, 1.0f), "inner"))
                           .SetLink(label)
                           .OnKill(log.Note("seq.kill"));
  SequenceHandle kept = tweens.Sequence()
                            .Append(tweens.To([&] { return v; }, [&](float) {}, 1.0f, 0.1f))
                            .SetAutoKill(false)
                            .SetLink(label)
                            .OnKill(log.Note("kept.kill"));
  // Paused and kept, this sequence can't end by playing; only the death of its linked object can
  // remove it.
  kept.Pause();
  Frames(4);
  label->SetActive(false);  // deactivation does not stop it
  Frames(4);
  EXPECT_TRUE(h.IsActive());
  float before = v;
  EXPECT_GT(before, 0.0f);
  world.Destroy(label);
  world.Frame(1.0f / 64.0f);  // destroyed at the end of this frame
  // Tweens still update during the frame in which the object dies. Clearing the log after it
  // leaves only what happens once the object is gone, which must be nothing.
  log.events.clear();
  world.Frame(1.0f / 64.0f);
  EXPECT_EQ(tweens.ActiveCount(), 0u);  // the paused one too, with nobody asking
  EXPECT_FALSE(kept.IsActive());
  EXPECT_FALSE(h.IsActive());
  EXPECT_FALSE(seq.IsActive());
  // Asking a dead handle to complete must not run the handlers late.
  h.Kill(true);
  Frames(100);
  EXPECT_TRUE(log.events.empty());
  EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(WorldTweens, DeadTargetStopsItsTweenSilently) {
  GameObject* o = world.CreateObject("mover");
  TweenHandle h = Logged(tweens.LocalMove(&o->transform(), {1, 0, 0}, 1), "move");
  Frames(8);
  world.Destroy(o);
  // The first frame ends the object; in the second the scheduler finds the target dead.
  Frames(2);
  EXPECT_FALSE(h.IsActive());
  EXPECT_EQ(log.Count("move.complete"), 0);
  EXPECT_EQ(log.Count("move.kill"), 0);
  // A tween made for an object that is already gone never runs.
  Ref<Transform> gone = &world.CreateObject("gone")->transform();
  world.Destroy(&gone->gameObject());
  world.Frame(1.0f / 64.0f);
  TweenHandle late = Logged(tweens.Scale(gone, 2, 1), "late");
  Frames(2);
  EXPECT_FALSE(late.IsActive());
  EXPECT_EQ(log.Count("late.start"), 0);
}

TEST_F(WorldTweens, ElementWithADeadTargetLetsTheSequenceGoOn) {
  GameObject* o = world.CreateObject("icon");
  int after = 0;
  SequenceHandle seq = tweens.Sequence()
                           .AppendInterval(0.25f)
                           .Append(Logged(tweens.LocalMove(&o->transform(), {1, 0, 0}, 0.5f), "icon"))
                           .AppendCallback([&] { ++after; });
  world.Destroy(o);
  // One second is more than the 0.75 s the sequence would take with a live target, so the callback
  // is due whether or not the dead element uses up its time.
  Frames(64);
  EXPECT_EQ(after, 1);
  EXPECT_FALSE(seq.IsActive());
  EXPECT_EQ(log.Count("icon.start"), 0);
  EXPECT_EQ(log.Count("icon.complete"), 0);
}

TEST_F(WorldTweens, HandlersOfDeadOwnersAreSkipped) {
  GameObject* o = world.CreateObject("owner");
  Owner* owner = o->AddComponent<Owner>();
  int owned = 0, unowned = 0, calls = 0;
  float v = 0;
  // The tween itself has no owner, so it plays on to 1. Only the handler registered with the dead
  // owner is dropped; the OnKill without one still runs.
  tweens.To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 0.5f)
      .OnComplete(owner, [&] { ++owned; })
      .OnKill([&] { ++unowned; });
  tweens.DelayedCall(0.5f, owner, [&] { ++calls; });
  world.Destroy(o);
  Frames(64);
  EXPECT_EQ(owned, 0);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(unowned, 1);
  EXPECT_EQ(v, 1.0f);
}

TEST_F(WorldTweens, ShorthandUsesTheCurrentWorld) {
  GameObject* o = world.CreateObject("o");
  Tween::LocalMove(&o->transform(), {0, 2, 0}, 0.5f).SetEase(Ease::Linear);
  int called = 0;
  Tween::DelayedCall(0.25f, [&] { ++called; });
  SequenceHandle seq = Tween::Sequence().AppendCallback([&] { ++called; });
  Frames(16);
  // 16 frames are 0.25 s, half of the move from 0 to 2.
  EXPECT_FLOAT_EQ(o->transform().localPosition().y, 1.0f);
  // One call from the sequence in its first frame, one from the delayed call, due exactly at the
  // sixteenth.
  EXPECT_EQ(called, 2);
  EXPECT_FALSE(seq.IsActive());
  // Returns the number of tweens killed. It doesn't complete them: y stays at 1 instead of jumping
  // to 2.
  EXPECT_EQ(Tween::KillTweensOf(&o->transform()), 1);
  EXPECT_FLOAT_EQ(o->transform().localPosition().y, 1.0f);
}

TEST(TweenShorthand, WithoutAWorldGivesInactiveHandles) {
  // A world left over from another test would receive these calls, so going on would prove
  // nothing.
  ASSERT_EQ(World::Current(), nullptr);
  Log::ResetCounts();
  EXPECT_FALSE(Tween::DelayedCall(1, [] {}).IsActive());
  EXPECT_FALSE(Tween::Sequence().AppendInterval(1).IsActive());
  // One error for each shorthand call; AppendInterval on the inactive handle adds none. The count
  // is shared by the whole process, hence the resets before and after.
  EXPECT_EQ(Log::ErrorCount(), 2);
  Log::ResetCounts();
}

TEST(TweenShutdown, HandlesOutliveTheirWorldAndNoHandlerRuns) {
  int kills = 0;
  float v = 0;
  TweenHandle h;
  {
    auto world = std::make_unique<World>();
    auto& s = world->AddSystem<TweenScheduler>();
    h = s.To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 1.0f).OnKill([&] { ++kills; });
    world->Frame(1.0f / 64.0f);
    EXPECT_TRUE(h.IsActive());
  }
  // The scheduler is gone by now, so the handle has to find that out without touching it.
  EXPECT_FALSE(h.IsActive());
  h.Kill(true);
  EXPECT_EQ(kills, 0);
}

}  // namespace
}  // namespace wf
