// Sequences: element order in time, start values, complete and kill, loops, endless elements,
// building rules.
#include <gtest/gtest.h>

#include "TweenTestSupport.h"
#include "platform/log/Log.h"

namespace wf {
namespace {

using test::EventLog;

class Sequences : public ::testing::Test {
 protected:
  TweenScheduler s;
  EventLog log;
  float a = 0, b = 0, c = 0;

  TweenHandle Linear(float& v, float to, float duration, const std::string& name) {
    return s.To([&v] { return v; }, [&v](float x) { v = x; }, to, duration)
        .SetEase(Ease::Linear)
        .OnStart(log.Note(name + ".start"))
        .OnComplete(log.Note(name + ".complete"));
  }
  // a (0.5 s), callback, interval 0.25, b (0.5 s) joined by c (0.25 s), callback; and a callback
  // inserted at 0.1 s, inside a.
  SequenceHandle Build() {
    return s.Sequence()
        .Append(Linear(a, 1, 0.5f, "a"))
        .AppendCallback(log.Note("cb1"))
        .AppendInterval(0.25f)
        .Append(Linear(b, 1, 0.5f, "b"))
        .Join(Linear(c, 1, 0.25f, "c"))
        .AppendCallback(log.Note("cb2"))
        .InsertCallback(0.1f, log.Note("inserted"))
        .OnComplete(log.Note("seq.complete"))
        .OnKill(log.Note("seq.kill"));
  }
  const std::vector<std::string> ORDER = {"a.start", "inserted",     "a.complete", "cb1",
                                          "b.start", "c.start",      "c.complete", "b.complete",
                                          "cb2",     "seq.complete", "seq.kill"};
};

TEST_F(Sequences, ElementsRunInTimeOrder) {
  SequenceHandle seq = Build();
  test::Elapse(s, 0.5);
  EXPECT_EQ(a, 1.0f);
  EXPECT_EQ(b, 0.0f);
  test::Elapse(s, 0.25 + 0.125);  // 0.875: b half-way... a quarter in, c half-way
  EXPECT_FLOAT_EQ(b, 0.25f);
  EXPECT_FLOAT_EQ(c, 0.5f);
  test::Elapse(s, 1);
  EXPECT_EQ(log.events, ORDER);
  EXPECT_FALSE(seq.IsActive());
}

TEST_F(Sequences, OneLongFrameKeepsTheTimeOrder) {
  // The whole timeline in a single frame: handlers of overlapping elements still run in the
  // order their times come, not the order the elements were added.
  Build();
  s.Advance(10, 10);
  EXPECT_EQ(log.events, ORDER);
  EXPECT_EQ(b, 1.0f);
  EXPECT_EQ(c, 1.0f);
}

TEST_F(Sequences, ElementsReadStartValuesWhenReached) {
  s.Sequence().AppendInterval(0.5f).Append(Linear(a, 10, 0.5f, "a"));
  test::Elapse(s, 0.25);
  a = 5;
  test::Elapse(s, 0.5);
  EXPECT_FLOAT_EQ(a, 7.5f);
}

TEST_F(Sequences, TweensStartedFromACallbackRunOnTheirOwn) {
  TweenHandle started;
  SequenceHandle seq =
      s.Sequence().AppendCallback([&] { started = Linear(c, 1, 2, "c"); }).Append(Linear(a, 1, 0.5f, "a"));
  test::Elapse(s, 0.25);
  EXPECT_FLOAT_EQ(a, 0.5f);  // the sequence went on at once
  test::Elapse(s, 0.5);
  EXPECT_FALSE(seq.IsActive());
  EXPECT_TRUE(started.IsActive());
  EXPECT_FLOAT_EQ(c, (0.75f - test::STEP) / 2);  // it started the frame after the callback
  test::Elapse(s, 2);
  EXPECT_EQ(c, 1.0f);
}

TEST_F(Sequences, CompletingRunsTheCallbacksAndHandlersStillAhead) {
  for (bool viaKill : {false, true}) {
    log.events.clear();
    a = b = c = 0;
    SequenceHandle seq = Build();
    test::Elapse(s, 0.25);
    if (viaKill)
      seq.Kill(true);
    else
      seq.Complete();
    EXPECT_EQ(log.events, ORDER) << "via kill " << viaKill;
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(b, 1.0f);
    EXPECT_EQ(c, 1.0f);
    EXPECT_FALSE(seq.IsActive());
  }
}

TEST_F(Sequences, KillingRunsNothingAhead) {
  SequenceHandle seq = Build();
  test::Elapse(s, 0.25);
  seq.Kill();
  test::Elapse(s, 2);
  EXPECT_EQ(log.events, (std::vector<std::string>{"a.start", "inserted", "seq.kill"}));
  EXPECT_FLOAT_EQ(a, 0.5f);
  EXPECT_EQ(b, 0.0f);
}

TEST_F(Sequences, ElementKillHandlersRunWhenTheSequenceGoes) {
  SequenceHandle seq = s.Sequence().Append(Linear(a, 1, 1, "a").OnKill(log.Note("a.kill")));
  seq.OnKill(log.Note("seq.kill"));
  test::Elapse(s, 0.25);
  seq.Kill();
  EXPECT_EQ(log.events, (std::vector<std::string>{"a.start", "a.kill", "seq.kill"}));
}

TEST_F(Sequences, EndlessElementHoldsTheSequenceUntilCompleted) {
  // A pulse that loops forever inside the sequence, joined by a finite scale.
  SequenceHandle seq = s.Sequence()
                           .Append(Linear(a, 1, 0.5f, "a"))
                           .Append(Linear(b, 1, 1, "pulse").SetLoops(-1, LoopType::Yoyo))
                           .Join(Linear(c, 1, 0.5f, "c"))
                           .AppendCallback(log.Note("after"))
                           .OnComplete(log.Note("seq.complete"));
  test::Elapse(s, 10.25);  // 9.75 s of pulse: three quarters into loop 9, a way back
  EXPECT_TRUE(seq.IsActive());
  EXPECT_FALSE(seq.IsComplete());
  EXPECT_FLOAT_EQ(b, 0.25f);
  EXPECT_EQ(c, 1.0f);
  EXPECT_EQ(log.Count("after"), 0);
  seq.Kill(true);
  // The pulse lands at the end of its current loop (the way back ends at its start value);
  // what was placed after it runs too.
  EXPECT_EQ(b, 0.0f);
  EXPECT_EQ(log.Count("pulse.complete"), 1);
  EXPECT_EQ(log.Count("after"), 1);
  EXPECT_EQ(log.Count("seq.complete"), 1);
  EXPECT_FALSE(seq.IsActive());
}

TEST_F(Sequences, RestartLoopsRewindTheElements) {
  int calls = 0, loops = 0;
  SequenceHandle seq = s.Sequence()
                           .AppendCallback([&] { ++calls; })
                           .Append(Linear(a, 1, 1, "a"))
                           .AppendInterval(0.5f)
                           .SetLoops(-1)
                           .OnStepComplete([&] { ++loops; });
  test::Elapse(s, 1.25);
  EXPECT_EQ(a, 1.0f);
  test::Elapse(s, 0.5);  // 1.75: a quarter into the second loop
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(loops, 1);
  EXPECT_FLOAT_EQ(a, 0.25f);
  EXPECT_EQ(log.Count("a.start"), 1);
  EXPECT_EQ(log.Count("a.complete"), 1);
  EXPECT_TRUE(seq.IsActive());
}

TEST_F(Sequences, YoyoPlaysBackWithoutHandlers) {
  SequenceHandle seq =
      s.Sequence().Append(Linear(a, 1, 1, "a")).AppendCallback(log.Note("end")).SetLoops(3, LoopType::Yoyo);
  test::Elapse(s, 1.25);
  EXPECT_FLOAT_EQ(a, 0.75f);
  EXPECT_EQ(log.Count("end"), 1);
  test::Elapse(s, 1);  // 2.25: forward again
  EXPECT_FLOAT_EQ(a, 0.25f);
  test::Elapse(s, 1);
  EXPECT_EQ(a, 1.0f);
  EXPECT_EQ(log.Count("end"), 2);
  EXPECT_FALSE(seq.IsActive());
}

TEST_F(Sequences, PausedKeptSequenceReplaysOnRestart) {
  a = 1;
  SequenceHandle seq = s.Sequence()
                           .Append(Linear(a, 1.1f, 0.25f, "up"))
                           .Append(Linear(a, 1, 0.25f, "down"))
                           .SetAutoKill(false)
                           .OnComplete(log.Note("seq.complete"));
  seq.Pause();
  test::Elapse(s, 1);
  EXPECT_EQ(a, 1.0f);
  EXPECT_TRUE(log.events.empty());
  for (int round = 1; round <= 2; ++round) {
    seq.Restart();
    test::Elapse(s, 0.125);
    EXPECT_FLOAT_EQ(a, 1.05f) << "round " << round;
    test::Elapse(s, 1);
    EXPECT_FLOAT_EQ(a, 1.0f);
    EXPECT_TRUE(seq.IsActive());
    EXPECT_TRUE(seq.IsComplete());
    EXPECT_EQ(log.Count("seq.complete"), round);
  }
}

TEST_F(Sequences, BuildingRules) {
  Log::ResetCounts();
  TweenHandle running = Linear(a, 1, 1, "a");
  test::Elapse(s, 0.25);
  // A tween that has started cannot join; it keeps running on its own.
  SequenceHandle seq = s.Sequence().Append(running).Append(Linear(b, 1, 1, "b"));
  EXPECT_EQ(Log::ErrorCount(), 1);
  test::Elapse(s, 0.25);
  EXPECT_FLOAT_EQ(a, 0.5f);
  EXPECT_FLOAT_EQ(b, 0.25f);
  // Nor can anything be added to a sequence that has started.
  seq.AppendInterval(1);
  seq.AppendCallback([] { FAIL() << "a refused callback ran"; });
  EXPECT_EQ(Log::ErrorCount(), 3);
  test::Elapse(s, 1);
  EXPECT_EQ(b, 1.0f);
  EXPECT_FALSE(seq.IsActive());
  SequenceHandle self = s.Sequence();
  self.Append(self);
  EXPECT_EQ(Log::ErrorCount(), 4);
  Log::ResetCounts();
}

TEST_F(Sequences, ElementsAreControlledThroughTheirSequence) {
  TweenHandle inner = Linear(a, 1, 1, "a");
  SequenceHandle seq = s.Sequence().Append(inner);
  test::Elapse(s, 0.25);
  inner.Kill();
  inner.Pause();
  test::Elapse(s, 0.25);
  EXPECT_FLOAT_EQ(a, 0.5f);
  EXPECT_TRUE(inner.IsActive());
  seq.Kill();
  EXPECT_FALSE(inner.IsActive());
}

TEST_F(Sequences, PrependedIntervalDelaysEverything) {
  s.Sequence().AppendCallback(log.Note("cb")).Append(Linear(a, 1, 1, "a")).PrependInterval(0.5f);
  test::Elapse(s, 0.25);
  EXPECT_TRUE(log.events.empty());
  test::Elapse(s, 0.5);
  EXPECT_EQ(log.Count("cb"), 1);
  EXPECT_FLOAT_EQ(a, 0.25f);
}

TEST_F(Sequences, EmptyAndCallbackOnlySequencesFinishAtOnce) {
  SequenceHandle empty = s.Sequence().OnComplete(log.Note("empty"));
  SequenceHandle calls = s.Sequence().AppendCallback(log.Note("x")).AppendCallback(log.Note("y"));
  s.Advance(test::STEP, test::STEP);
  EXPECT_EQ(log.events, (std::vector<std::string>{"empty", "x", "y"}));
  EXPECT_FALSE(empty.IsActive());
  EXPECT_FALSE(calls.IsActive());
}

}  // namespace
}  // namespace wf
