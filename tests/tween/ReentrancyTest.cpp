// Control from inside handlers: killing, completing, restarting and creating tweens while the
// scheduler is running one of them, including the handler's own tween.
#include <gtest/gtest.h>

#include "TweenTestSupport.h"

namespace wf {
namespace {

using test::EventLog;

class Reentrancy : public ::testing::Test {
 protected:
  TweenScheduler s;
  EventLog log;
  float a = 0, b = 0;
  TweenHandle Linear(float& v, float to, float duration, const std::string& name) {
    return s.To([&v] { return v; }, [&v](float x) { v = x; }, to, duration)
        .SetEase(Ease::Linear)
        .OnComplete(log.Note(name + ".complete"))
        .OnKill(log.Note(name + ".kill"));
  }
};

TEST_F(Reentrancy, TweenKillsItselfFromItsUpdateHandler) {
  TweenHandle self;
  self = Linear(a, 1, 1, "a").OnUpdate([&] { self.Kill(); });
  Linear(b, 1, 1, "b");
  test::Elapse(s, 0.5);
  EXPECT_FALSE(self.IsActive());
  EXPECT_FLOAT_EQ(a, test::STEP);  // the frame it was killed in
  EXPECT_FLOAT_EQ(b, 0.5f);        // the next tween in the frame still ran
  EXPECT_EQ(log.events, (std::vector<std::string>{"a.kill"}));
  self.Kill();  // again, on a dead handle
}

TEST_F(Reentrancy, DelayedCallKillsItself) {
  // A repeating call whose action stops it (an object hidden by the call kills that call).
  int runs = 0;
  TweenHandle call;
  call = s.DelayedCall(0.25f,
                       [&] {
                         ++runs;
                         call.Kill();
                       })
             .SetLoops(-1)
             .OnKill(log.Note("call.kill"));
  s.Advance(1, 1);  // four periods in one frame: the first one stops it
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(log.Count("call.kill"), 1);
  EXPECT_FALSE(call.IsActive());
}

TEST_F(Reentrancy, HandlerKillsATweenLaterInTheFrame) {
  TweenHandle later;
  s.DelayedCall(0.25f, [&] { later.Kill(); });
  later = Linear(b, 1, 1, "b");
  test::Elapse(s, 0.25);
  EXPECT_FLOAT_EQ(b, 0.25f - test::STEP);  // killed before its turn in that frame
  EXPECT_EQ(log.events, (std::vector<std::string>{"b.kill"}));
}

TEST_F(Reentrancy, HandlerCompletesItsOwnSequence) {
  // The landing step of the last icon completes the sequence that started it: every callback
  // and handler still runs exactly once.
  int landed = 0, rest = 0;
  SequenceHandle seq;
  seq = s.Sequence()
            .Append(Linear(a, 1, 0.5f, "a"))
            .AppendCallback([&] {
              ++landed;
              seq.Complete();
            })
            .Append(Linear(b, 1, 0.5f, "b"))
            .AppendCallback([&] { ++rest; })
            .OnComplete(log.Note("seq.complete"))
            .OnKill(log.Note("seq.kill"));
  test::Elapse(s, 2);
  EXPECT_EQ(landed, 1);
  EXPECT_EQ(rest, 1);
  EXPECT_EQ(b, 1.0f);
  EXPECT_EQ(log.events, (std::vector<std::string>{"a.complete", "b.complete", "seq.complete", "a.kill", "b.kill",
                                                  "seq.kill"}));
  EXPECT_FALSE(seq.IsActive());
}

TEST_F(Reentrancy, ElementHandlerKillsTheSequenceCompleting) {
  int after = 0;
  SequenceHandle seq;
  seq = s.Sequence()
            .Append(Linear(a, 1, 0.5f, "a").OnComplete([&] { seq.Kill(true); }))
            .AppendCallback([&] { ++after; })
            .Append(Linear(b, 1, 0.5f, "b"))
            .OnComplete(log.Note("seq.complete"));
  s.Advance(0.75f, 0.75f);  // the frame that crosses a's end also covers b's start
  EXPECT_EQ(after, 1);
  EXPECT_EQ(b, 1.0f);
  EXPECT_EQ(log.Count("seq.complete"), 1);
  EXPECT_FALSE(seq.IsActive());
}

TEST_F(Reentrancy, TweenCompletesOrKillsItselfFromItsCompletionHandler) {
  TweenHandle x, y;
  x = Linear(a, 1, 0.5f, "x").OnComplete([&] {
    log.events.push_back("x.complete");
    x.Complete();
  });
  y = Linear(b, 1, 0.5f, "y").OnComplete([&] {
    log.events.push_back("y.complete");
    y.Kill(true);
  });
  test::Elapse(s, 1);
  EXPECT_EQ(log.events, (std::vector<std::string>{"x.complete", "x.kill", "y.complete", "y.kill"}));
}

TEST_F(Reentrancy, RestartFromItsOwnCompletionHandler) {
  int completes = 0;
  TweenHandle h;
  h = s.To([&] { return a; }, [&](float v) { a = v; }, 1.0f, 1.0f)
          .SetEase(Ease::Linear)
          .SetAutoKill(false)
          .OnComplete([&] {
            ++completes;
            h.Restart();
          });
  test::Elapse(s, 2.5);
  EXPECT_EQ(completes, 2);
  EXPECT_TRUE(h.IsActive());
  EXPECT_FLOAT_EQ(a, 0.5f);
}

TEST_F(Reentrancy, TweensCreatedInAHandlerStartNextFrame) {
  TweenHandle made;
  s.DelayedCall(0.25f, [&] { made = Linear(b, 1, 1, "made"); });
  test::Elapse(s, 0.25);
  EXPECT_TRUE(made.IsActive());
  EXPECT_EQ(b, 0.0f);
  test::Elapse(s, 0.5);
  EXPECT_FLOAT_EQ(b, 0.5f);
}

TEST_F(Reentrancy, KillHandlerKillsAnotherTween) {
  TweenHandle second = Linear(b, 1, 1, "b");
  Linear(a, 1, 1, "a").OnKill([&] {
    log.events.push_back("a.kill");
    second.Kill();
  });
  test::Elapse(s, 0.25);
  s.KillAll();
  EXPECT_EQ(log.events, (std::vector<std::string>{"b.kill", "a.kill"}));
  EXPECT_EQ(s.ActiveCount(), 0u);
}

TEST_F(Reentrancy, KillAllFromAKillHandlerKillsEachTweenOnce) {
  // The inner kill's list grows past the outer one's room while the outer one is walking it.
  std::vector<float> values(20, 0.0f);
  for (int round = 0; round < 2; ++round) {  // the second round reuses the kill list
    log.events.clear();
    Linear(a, 1, 1, "a").OnKill([&] {
      log.events.push_back("a.kill");
      s.KillAll();
    });
    std::vector<std::string> expected{"a.kill"};
    for (size_t i = 0; i < values.size(); ++i) {
      std::string name(1, 't');
      name += std::to_string(i);
      Linear(values[i], 1, 1, name);
      expected.push_back(name + ".kill");
    }
    test::Elapse(s, 0.25);
    s.KillAll();
    EXPECT_EQ(log.events, expected) << round;
    EXPECT_EQ(s.ActiveCount(), 0u);
  }
}

}  // namespace
}  // namespace wf
