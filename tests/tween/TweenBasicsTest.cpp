// One tween on its own: reaching its end, loops, delays, start values, kill and complete, handles.
#include <gtest/gtest.h>

#include "TweenTestSupport.h"

namespace wf {
namespace {

using test::EventLog;

// These tests drive one tween at a time on a hand-advanced scheduler and compare the animated
// value, the handle's state and the order of logged handlers. Each test gets a fresh fixture, in
// which Linear ties a tween to `value` and writes its handler calls to `log`. Time moves only when
// a test calls Elapse, in 1/64 s frames, or Advance, for one frame of a chosen length. The
// table-driven tests build their own scheduler per case, so nothing carries over between cases.
class TweenBasics : public ::testing::Test {
 protected:
  TweenScheduler s;
  float value = 0;
  EventLog log;
  // value 0 -> 1 over 1 s, linear, every handler logged.
  TweenHandle Linear(float to = 1, float duration = 1) {
    // The getter and setter capture the fixture, so a test can move `value` by hand and the tween
    // will see it. A handler set again on the returned handle replaces the logging one.
    return s.To([this] { return value; }, [this](float v) { value = v; }, to, duration)
        .SetEase(Ease::Linear)
        .OnStart(log.Note("start"))
        .OnStepComplete(log.Note("step"))
        .OnComplete(log.Note("complete"))
        .OnKill(log.Note("kill"));
  }
};

TEST_F(TweenBasics, PlaysToItsEndThenIsRemoved) {
  TweenHandle h = Linear(10);
  test::Elapse(s, 0.25);
  EXPECT_FLOAT_EQ(value, 2.5f);
  EXPECT_TRUE(h.IsActive());
  EXPECT_TRUE(h.IsPlaying());
  test::Elapse(s, 0.75);
  // Compared exactly, unlike the value on the way: the last frame has to write the end value
  // itself, not a rounded interpolation.
  EXPECT_EQ(value, 10.0f);
  EXPECT_FALSE(h.IsActive());
  EXPECT_EQ(log.events, (std::vector<std::string>{"start", "step", "complete", "kill"}));
  EXPECT_EQ(s.ActiveCount(), 0u);
}

TEST_F(TweenBasics, OneLongFrameLandsExactlyOnTheEnd) {
  // OutBack overshoots its target before settling, so a 5 s frame on a 1 s tween gives exactly 3
  // only if progress is capped at the end.
  TweenHandle h = Linear(3).SetEase(Ease::OutBack);
  s.Advance(5.0f, 5.0f);
  EXPECT_EQ(value, 3.0f);
  EXPECT_FALSE(h.IsActive());
}

TEST_F(TweenBasics, Loops) {
  // `at` is the time elapsed and `steps` the loops finished by then. For the endless yoyo at 5.5
  // s, five loops are done and the sixth is a way back, half-way from 1 to 0, hence 0.5.
  struct Case {
    int loops;
    LoopType type;
    double at;
    float expected;
    bool active;
    int steps;
  } cases[] = {
      {2, LoopType::Restart, 1.25, 0.25f, true, 1},  {2, LoopType::Yoyo, 1.25, 0.75f, true, 1},
      {2, LoopType::Yoyo, 2.5, 0.0f, false, 2},  // back at the start after the way back
      {3, LoopType::Yoyo, 3.5, 1.0f, false, 3},      {-1, LoopType::Yoyo, 5.5, 0.5f, true, 5},
      {-1, LoopType::Restart, 7.75, 0.75f, true, 7},
  };
  for (auto& c : cases) {
    TweenScheduler sched;
    float v = 0;
    int steps = 0;
    TweenHandle h = sched.To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 1.0f)
                        .SetEase(Ease::Linear)
                        .SetLoops(c.loops, c.type)
                        .OnStepComplete([&] { ++steps; });
    test::Elapse(sched, c.at);
    SCOPED_TRACE(testing::Message() << "loops " << c.loops << " yoyo " << (c.type == LoopType::Yoyo) << " at "
                                    << c.at);
    EXPECT_FLOAT_EQ(v, c.expected);
    EXPECT_EQ(h.IsActive(), c.active);
    EXPECT_EQ(steps, c.steps);
  }
}

TEST_F(TweenBasics, YoyoEasesTheWayBackAsAMirror) {
  s.To([this] { return value; }, [this](float v) { value = v; }, 1.0f, 1.0f)
      .SetEase(Ease::InQuad)
      .SetLoops(2, LoopType::Yoyo);
  test::Elapse(s, 1.25);
  // At 1.25 s the way back is a quarter done, so the mirrored curve is read at 0.75, giving
  // 0.5625. Easing afresh from 1 down to 0 would give 0.9375 instead.
  EXPECT_FLOAT_EQ(value, EaseValue(Ease::InQuad, 0.75f));
}

TEST_F(TweenBasics, KillAndComplete) {
  enum Action { KILL, COMPLETE, KILL_COMPLETING, COMPLETE_KEPT };
  struct Case {
    Action action;
    float value;
    std::vector<std::string> events;
    bool active;
  } cases[] = {
      {KILL, 0.25f, {"start", "kill"}, false},
      {COMPLETE, 1.0f, {"start", "step", "complete", "kill"}, false},
      {KILL_COMPLETING, 1.0f, {"start", "step", "complete", "kill"}, false},
      {COMPLETE_KEPT, 1.0f, {"start", "step", "complete"}, true},
  };
  for (auto& c : cases) {
    TweenScheduler sched;
    float v = 0;
    EventLog events;
    TweenHandle h = sched.To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 1.0f)
                        .SetEase(Ease::Linear)
                        .OnStart(events.Note("start"))
                        .OnStepComplete(events.Note("step"))
                        .OnComplete(events.Note("complete"))
                        .OnKill(events.Note("kill"));
    // Has to be set before completing, since completion removes a tween that still has auto-kill
    // on.
    if (c.action == COMPLETE_KEPT) h.SetAutoKill(false);
    test::Elapse(sched, 0.25);
    switch (c.action) {
      case KILL:
        h.Kill();
        break;
      case COMPLETE:
        h.Complete();
        break;
      case KILL_COMPLETING:
        h.Kill(true);
        break;
      case COMPLETE_KEPT:
        h.Complete();
        break;
    }
    test::Elapse(sched, 1);  // nothing more happens
    SCOPED_TRACE(testing::Message() << "action " << c.action);
    EXPECT_FLOAT_EQ(v, c.value);
    EXPECT_EQ(events.events, c.events);
    EXPECT_EQ(h.IsActive(), c.active);
  }
}

TEST_F(TweenBasics, KeptTweenStaysUntilKilled) {
  TweenHandle h = Linear().SetAutoKill(false);
  test::Elapse(s, 2);
  EXPECT_TRUE(h.IsActive());
  EXPECT_TRUE(h.IsComplete());
  EXPECT_FALSE(h.IsPlaying());
  h.Complete();  // already complete: nothing again
  EXPECT_EQ(log.Count("complete"), 1);
  h.Kill();
  EXPECT_FALSE(h.IsActive());
  EXPECT_EQ(log.Count("kill"), 1);
}

TEST_F(TweenBasics, DeadHandlesAreSafeAndNeverReachANewTween) {
  TweenHandle old = Linear();
  old.Kill();
  test::Elapse(s, test::STEP);
  // The freed slot goes to the next tween; the old handle must not reach it.
  float other = 0;
  TweenHandle fresh = s.To([&] { return other; }, [&](float v) { other = v; }, 1.0f, 1.0f);
  old.Kill();
  old.Complete();
  old.Restart();
  old.Pause();
  old.SetLoops(3).OnComplete([] { FAIL(); });
  EXPECT_FALSE(old.IsActive());
  EXPECT_TRUE(fresh.IsActive());
  // Handles compare unequal even when the new tween has taken over the old one's slot.
  EXPECT_FALSE(old == fresh);
  test::Elapse(s, 0.5);
  // No ease is set here, so the test only asks that the new tween moved, not how far.
  EXPECT_GT(other, 0.0f);
  EXPECT_FALSE(TweenHandle().IsActive());
  TweenHandle().Kill(true);
}

// Nodes live in the scheduler's pool: a removed node's room goes to a later node of its size, so
// tweens made and finished frame after frame take no new room.
TEST_F(TweenBasics, RemovedNodesLendTheirRoomToNewOnes) {
  // Returns the raw node addresses so that the caller can ask the pool whether it owns them.
  auto makeRound = [&] {
    TweenHandle t = Linear();
    SequenceHandle seq = s.Sequence();
    for (int i = 0; i < 6; ++i) seq.AppendCallback([] {}).AppendInterval(0.01f);
    return std::pair{t.node(), seq.node()};
  };
  auto [tween, sequence] = makeRound();
  ASSERT_NE(tween, nullptr);
  EXPECT_TRUE(s.pool().Owns(tween));
  EXPECT_TRUE(s.pool().Owns(sequence));
  s.KillAll();
  test::Elapse(s, test::STEP);
  ASSERT_EQ(s.ActiveCount(), 0u);
  // Taken after a full round has been made and removed, so the baseline already includes the room
  // one round needs.
  const size_t arenas = s.pool().arenaCount();
  for (int round = 0; round < 50; ++round) {
    auto [t, seq] = makeRound();
    EXPECT_TRUE(s.pool().Owns(t) && s.pool().Owns(seq));
    // 1.1 s rounds to 70 frames, enough for both to finish. 0.1 s rounds to 6 frames, about 0.094
    // s: the 0.06 s sequence is over but the 1 s tween is still running when KillAll comes.
    test::Elapse(s, round % 2 ? 0.1 : 1.1);  // finished, or killed half-way below
    s.KillAll();
    test::Elapse(s, test::STEP);
  }
  EXPECT_EQ(s.ActiveCount(), 0u);
  EXPECT_EQ(s.pool().arenaCount(), arenas);
}

TEST_F(TweenBasics, StartValueIsReadWhenItStartsAfterItsDelay) {
  value = 0;
  Linear(10).SetDelay(0.5f);
  test::Elapse(s, 0.25);
  EXPECT_EQ(value, 0.0f);
  EXPECT_TRUE(log.events.empty());
  value = 6;  // moved by someone else before the tween starts
  test::Elapse(s, 0.5);
  // Of the 0.75 s elapsed, 0.5 s went to the delay, so the tween is a quarter of the way from 6 to
  // 10, at 7. A start value read at creation would give 2.5.
  EXPECT_FLOAT_EQ(value, 6 + (10 - 6) * 0.25f);
  EXPECT_EQ(log.Count("start"), 1);
}

TEST_F(TweenBasics, FromWritesAtOnceUnlessAskedNotTo) {
  Linear(1).From(0.5f);
  EXPECT_EQ(value, 0.5f);
  float other = 7;
  // With false, the start value is held back until the tween runs; it still replaces the getter's
  // 7, so half-way is 0.5 and not 4.
  s.To([&] { return other; }, [&](float v) { other = v; }, 1.0f, 1.0f).SetEase(Ease::Linear).From(0.0f, false);
  EXPECT_EQ(other, 7.0f);
  test::Elapse(s, 0.5);
  EXPECT_FLOAT_EQ(value, 0.75f);
  EXPECT_FLOAT_EQ(other, 0.5f);
}

TEST_F(TweenBasics, FloatFromStartToEndThroughASetter) {
  float written = -1;
  s.Float(2, 4, 1, [&](float v) { written = v; }).SetEase(Ease::Linear);
  EXPECT_EQ(written, -1.0f);
  test::Elapse(s, 0.5);
  EXPECT_FLOAT_EQ(written, 3.0f);
  // A negative duration lands at once.
  s.Float(0, 5, -1, [&](float v) { written = v; });
  // The first Float tween is still running and writes to the same variable in this frame; the one
  // made later writes last, so 5 remains.
  s.Advance(test::STEP, test::STEP);
  EXPECT_EQ(written, 5.0f);
}

TEST_F(TweenBasics, PauseAndPlay) {
  TweenHandle h = Linear();
  test::Elapse(s, 0.25);
  h.Pause();
  EXPECT_FALSE(h.IsPlaying());
  test::Elapse(s, 1);
  EXPECT_FLOAT_EQ(value, 0.25f);
  h.Play();
  test::Elapse(s, 0.25);
  // The paused second does not count: 0.25 s before it and 0.25 s after it make half the duration.
  EXPECT_FLOAT_EQ(value, 0.5f);
}

TEST_F(TweenBasics, RestartGoesBackToTheStartValue) {
  // Auto-kill is off because Restart needs a tween that is still alive after its end.
  TweenHandle h = Linear(1).SetAutoKill(false);
  value = 0.5f;
  test::Elapse(s, 1);
  EXPECT_EQ(value, 1.0f);
  h.Restart();
  // No frame has passed since Restart, so the call itself writes back the start value read at the
  // first start.
  EXPECT_EQ(value, 0.5f);
  test::Elapse(s, 0.5);
  EXPECT_FLOAT_EQ(value, 0.75f);
  EXPECT_EQ(log.Count("start"), 1);  // the start handler is for the first start only
}

TEST_F(TweenBasics, DelayedCallsRepeatEveryPeriod) {
  int calls = 0;
  // Calls fall due at 0.25, 0.5 and 0.75 s. The 0.125 s left over from the long frame is kept, so
  // another 0.125 s reaches 1 s and the fourth call.
  TweenHandle h = s.DelayedCall(0.25f, [&] { ++calls; }).SetLoops(-1);
  s.Advance(0.875f, 0.875f);  // one long frame holds three periods
  EXPECT_EQ(calls, 3);
  s.Advance(0.125f, 0.125f);
  EXPECT_EQ(calls, 4);
  h.Kill();
  test::Elapse(s, 1);
  EXPECT_EQ(calls, 4);
}

TEST_F(TweenBasics, GameAndRealClocks) {
  float game = 0, real = 0;
  int called = 0;
  s.To([&] { return game; }, [&](float v) { game = v; }, 1.0f, 1.0f).SetEase(Ease::Linear);
  s.To([&] { return real; }, [&](float v) { real = v; }, 1.0f, 1.0f).SetEase(Ease::Linear).SetRealTime();
  s.DelayedCall(0.5f, [&] { ++called; });
  // 32 frames of 1/64 s make 0.5 s of real time. The delayed call fires without SetRealTime, so it
  // follows the real clock, while a plain tween follows game time.
  for (int i = 0; i < 32; ++i) s.Advance(0, test::STEP);  // game time stopped
  EXPECT_EQ(game, 0.0f);
  EXPECT_FLOAT_EQ(real, 0.5f);
  EXPECT_EQ(called, 1);
}

TEST_F(TweenBasics, HandlerExceptionsDoNotStopTheFrame) {
  // The throw comes from the start handler, yet this tween must still reach its end, and so must
  // the one after it in the frame.
  Linear().OnStart([] { throw std::runtime_error("boom"); });
  float other = 0;
  s.To([&] { return other; }, [&](float v) { other = v; }, 1.0f, 1.0f);
  test::Elapse(s, 1);
  EXPECT_EQ(value, 1.0f);
  EXPECT_EQ(other, 1.0f);
}

}  // namespace
}  // namespace wf
