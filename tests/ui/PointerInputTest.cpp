// The primary pointer: one sample per frame, taps inside a frame kept, scripts replayed into
// exactly the states they describe, recordings replayed to the same result.
#include <gtest/gtest.h>

// Only the event structs: the test builds window events by hand and needs no SDL library.
#include <SDL2/SDL.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>

#include "platform/input/PointerInput.h"
#include "platform/input/PointerRecorder.h"
#include "platform/input/ScriptedPointer.h"
#include "platform/input/WindowPointer.h"
#include "platform/scene/World.h"

namespace wf {
namespace {

// Drives PointerInput from every kind of source and checks the state it gives for each frame:
// event tables, JSON line scripts, recordings and SDL window events. Events wait in the input
// until Sample, which turns them into one state of position, held, pressed and released, so a test
// must feed before it samples. A recorder attached to the input writes out what passes through,
// and ScriptedPointer reads the same format back as a source. Frames are numbered from 1 and 60 of
// them make a second, which is how scripts match frame and time lines.
constexpr PointerAction D = PointerAction::Down, M = PointerAction::Move, U = PointerAction::Up;

// A temporary file removed at the end of the test.
struct TempFile {
  // The process id in the name keeps test runs going on at the same time from sharing a file.
  std::string path;
  explicit TempFile(const std::string& name)
      : path((std::filesystem::temp_directory_path() / ("wf_" + std::to_string(::getpid()) + "_" + name))
                 .string()) {}
  // The result is ignored, since a test may end before the file was ever made.
  ~TempFile() { std::remove(path.c_str()); }
  void Write(const std::string& text) const { std::ofstream(path) << text; }
  std::string Read() const {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), {}};
  }
};

// ---- sampling

struct SampleCase {
  const char* name;
  // May be shorter than expected: the frames beyond it are sampled with nothing fed, which shows
  // what carries over from earlier ones.
  std::vector<std::vector<PointerEvent>> fed;  // events fed before each sample
  std::vector<PointerState> expected;          // state after each sample
};

// googletest finds this by argument type and prints the name in place of the raw bytes of the
// case.
void PrintTo(const SampleCase& c, std::ostream* os) { *os << c.name; }

class PointerSampling : public ::testing::TestWithParam<SampleCase> {};

TEST_P(PointerSampling, ReadsOneStatePerFrame) {
  const SampleCase& c = GetParam();
  PointerInput input;
  for (size_t f = 0; f < c.expected.size(); ++f) {
    if (f < c.fed.size())
      for (auto& e : c.fed[f]) input.Feed(e);
    // The first sample is frame 1 at 1/60 s.
    input.Sample(f + 1, (f + 1) / 60.0);
    EXPECT_EQ(input.state(), c.expected[f]) << c.name << ", frame " << f + 1;
  }
}

// The frame of a press is held as well as pressed; the frame of a release is released and no
// longer held.
PointerState St(float x, float y, bool held, bool pressed = false, bool released = false) {
  return {{x, y}, held, pressed, released};
}

// A sample takes waiting events up to, but not including, a second change between up and down. In
// the third case, frame 2 takes the up at (2, 2) and stops before the down. Frame 3 then takes the
// down and the move together, so it reads as pressed at (4, 4), not at (3, 3) where the press was
// made.
INSTANTIATE_TEST_SUITE_P(
    Cases, PointerSampling,
    ::testing::Values(
        SampleCase{"press, hold, release",
                   {{{D, 10, 20}}, {{M, 30, 40}}, {{U, 50, 60}}, {}},
                   {St(10, 20, true, true), St(30, 40, true), St(50, 60, false, false, true), St(50, 60, false)}},
        SampleCase{"tap inside one frame reads as pressed, then released next frame",
                   {{{D, 5, 5}, {U, 5, 5}}, {}, {}},
                   {St(5, 5, true, true), St(5, 5, false, false, true), St(5, 5, false)}},
        SampleCase{"release and press again inside one frame: each gets its own frame",
                   {{{D, 1, 1}}, {{U, 2, 2}, {D, 3, 3}, {M, 4, 4}}, {}, {}},
                   {St(1, 1, true, true), St(2, 2, false, false, true), St(4, 4, true, true), St(4, 4, true)}},
        SampleCase{
            "moves coalesce; the last position wins", {{{M, 1, 1}, {M, 2, 2}, {M, 3, 9}}}, {St(3, 9, false)}},
        SampleCase{"a second down while held and a stray up only move the pointer",
                   {{{U, 7, 7}}, {{D, 1, 1}}, {{D, 2, 2}}},
                   {St(7, 7, false), St(1, 1, true, true), St(2, 2, true)}}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

// ---- scripts

TEST(ScriptedPointer, ReplaysIntoExactlyTheStatesItDescribes) {
  // Frame lines and time lines may be mixed; the first frame is frame 1 at t = 1/60.
  const char* text =
      "{\"frame\": 2, \"type\": \"down\", \"x\": 100, \"y\": 200}\n"
      "\n"
      "{\"frame\": 4, \"type\": \"move\", \"x\": 110.5, \"y\": 190}\n"
      "{\"frame\": 4, \"type\": \"up\", \"x\": 120, \"y\": 180}\n"
      "{\"t\": 0.1, \"type\": \"down\", \"x\": 1, \"y\": 2}\r\n"
      "{\"t\": 0.1, \"type\": \"up\", \"x\": 1, \"y\": 2}\n";
  std::vector<std::string> errors;
  // The text also holds a blank line and one that ends in a carriage return; both have to be
  // accepted.
  auto script = ScriptedPointer::Parse(text, "s.jsonl", errors);
  ASSERT_TRUE(script) << errors.front();
  // The last frame and the last time are kept apart: each comes only from lines that use that
  // unit.
  EXPECT_EQ(script->lastFrame(), 4u);
  EXPECT_DOUBLE_EQ(script->lastTime(), 0.1);

  World world;
  auto& input = world.AddSystem<PointerInput>();
  // The script moves into the input, and the returned reference is what lets the test ask later
  // whether it has finished.
  auto& source = input.AddSource(std::move(script));
  std::vector<PointerState> seen;
  for (int f = 0; f < 9; ++f) {
    world.Frame(1 / 60.f);
    seen.push_back(input.state());
  }
  // Frame 4's move and up arrive together; t = 0.1 s falls on frame 6 and its down and up
  // make a tap: pressed in 6, released in 7.
  std::vector<PointerState> expected = {St(0, 0, false),
                                        St(100, 200, true, true),
                                        St(100, 200, true),
                                        St(120, 180, false, false, true),
                                        St(120, 180, false),
                                        St(1, 2, true, true),
                                        St(1, 2, false, false, true),
                                        St(1, 2, false),
                                        St(1, 2, false)};
  EXPECT_EQ(seen, expected);
  // Nothing is left to play: the last event was at 0.1 s, and nine frames reach 0.15 s.
  EXPECT_TRUE(source.finished());
}

// A faulty script line and a piece of text its error message must contain.
struct BadLine {
  const char* line;
  const char* says;
};

void PrintTo(const BadLine& c, std::ostream* os) { *os << c.line; }

class ScriptErrors : public ::testing::TestWithParam<BadLine> {};

TEST_P(ScriptErrors, NameTheFileLineAndProblem) {
  // A good line and a blank one go first, so the bad line is the third. The number in the message
  // is right only if blank lines are counted.
  std::string text =
      std::string("{\"frame\": 1, \"type\": \"down\", \"x\": 1, \"y\": 1}\n\n") + GetParam().line + "\n";
  std::vector<std::string> errors;
  EXPECT_FALSE(ScriptedPointer::Parse(text, "taps.jsonl", errors));
  // Exactly one error: the good line adds none, and a bad line is reported once.
  ASSERT_EQ(errors.size(), 1u);
  // rfind from position 0 matches only at the very start, so this checks the prefix.
  EXPECT_EQ(errors[0].rfind("taps.jsonl:3: ", 0), 0u) << errors[0];
  EXPECT_NE(errors[0].find(GetParam().says), std::string::npos) << errors[0];
}

// Frame 0 is a whole number, so it fails for another reason: it comes after a line for frame 1,
// and lines must not go back in time. Two lines for the same frame are fine, as the replay test
// above shows. A line needs either a frame or a time; with neither, the message asks for "t".
INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptErrors,
    ::testing::Values(
        BadLine{"{\"frame\": 2, \"type\": \"down\"", "not valid JSON"},
        BadLine{"[1, 2]", "expected a JSON object"},
        BadLine{"{\"frame\": 2, \"type\": \"tap\", \"x\": 1, \"y\": 1}", "unknown type \"tap\""},
        BadLine{"{\"frame\": 2, \"type\": \"up\", \"y\": 1}", "missing \"x\""},
        BadLine{"{\"frame\": 2, \"type\": \"up\", \"x\": \"1\", \"y\": 1}", "\"x\" must be a number"},
        BadLine{"{\"type\": \"up\", \"x\": 1, \"y\": 1}", "missing \"t\""},
        BadLine{"{\"t\": 1, \"frame\": 2, \"type\": \"up\", \"x\": 1, \"y\": 1}", "not both"},
        BadLine{"{\"frame\": -3, \"type\": \"up\", \"x\": 1, \"y\": 1}", "whole number"},
        BadLine{"{\"frame\": 2.5, \"type\": \"up\", \"x\": 1, \"y\": 1}", "whole number"},
        BadLine{"{\"t\": -1, \"type\": \"up\", \"x\": 1, \"y\": 1}", "\"t\" must be"},
        BadLine{"{\"frame\": 0, \"type\": \"up\", \"x\": 1, \"y\": 1}", "comes after frame 1"},
        BadLine{"{\"frame\": 2, \"type\": \"up\", \"x\": 1, \"y\": 1, \"z\": 0}", "unknown field \"z\""}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(ScriptedPointer, ReportsEveryBadLineAndAMissingFile) {
  std::vector<std::string> errors;
  EXPECT_FALSE(
      ScriptedPointer::Parse("nope\n{\"frame\":1,\"type\":\"up\",\"x\":1,\"y\":1}\n{}\n", "a.jsonl", errors));
  // Parsing goes on after a bad line, so both are reported in one go, yet the good line between
  // them isn't enough to give a script.
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[0].rfind("a.jsonl:1: ", 0), 0u);
  EXPECT_EQ(errors[1].rfind("a.jsonl:3: ", 0), 0u);

  errors.clear();
  // Load reports through the same list as Parse, with the path in the message.
  EXPECT_FALSE(ScriptedPointer::Load("/nonexistent/dir/s.jsonl", errors));
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("/nonexistent/dir/s.jsonl"), std::string::npos);
}

// ---- recordings

// Drives input with a seeded stream of window-like events (several per frame, taps inside a
// frame, stray ups) and returns the state after every frame.
std::vector<PointerState> PlayRandomSession(PointerInput& input, int frames, uint32_t seed) {
  // With a fixed seed, a failing frame fails again on the next run.
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> count(0, 3), kind(0, 5);
  std::uniform_real_distribution<float> x(0, 540), y(0, 960);
  std::vector<PointerState> states;
  for (int f = 1; f <= frames; ++f) {
    for (int n = count(rng); n > 0; --n) {
      // One value in six is a down, one an up and the other four are moves. Nothing tracks whether
      // the pointer is held, so downs while held and stray ups turn up by themselves.
      int k = kind(rng);
      // Values inside braces are evaluated from left to right, so x is drawn before y on any
      // compiler.
      input.Feed({k == 0 ? D : k == 1 ? U : M, x(rng), y(rng)});
    }
    input.Sample(f, f / 60.0);
    states.push_back(input.state());
  }
  return states;
}

TEST(PointerRecorder, RecordingReplaysToTheSameStates) {
  TempFile file("rec.jsonl");
  std::vector<PointerState> played;
  {
    // The inner block destroys the input, and the recorder with it, so the file is complete before
    // it is loaded below.
    PointerInput input;
    std::string error;
    auto rec = PointerRecorder::Open(file.path, error);
    ASSERT_TRUE(rec) << error;
    input.SetRecorder(std::move(rec));
    played = PlayRandomSession(input, 300, 7);
  }
  std::vector<std::string> errors;
  auto script = ScriptedPointer::Load(file.path, errors);
  ASSERT_TRUE(script) << errors.front();
  // Guards against a nearly empty recording, for which the comparison would say little. The
  // session feeds about 450 events: 300 frames with 1.5 on average.
  EXPECT_GT(script->entries().size(), 100u);

  PointerInput replay;
  replay.AddSource(std::move(script));
  std::vector<PointerState> replayed;
  for (int f = 1; f <= 300; ++f) {
    // Uses the same frame numbers and times as the recorded session, since the recorded entries
    // are tied to their frames.
    replay.Sample(f, f / 60.0);
    replayed.push_back(replay.state());
  }
  ASSERT_EQ(replayed.size(), played.size());
  // Stops at the first frame that differs, because the later ones would mostly fail as a result of
  // it.
  for (size_t i = 0; i < played.size(); ++i) ASSERT_EQ(replayed[i], played[i]) << "frame " << i + 1;
}

TEST(PointerRecorder, KeepsFractionalPixelsExactly) {
  // 0.1 has no exact binary form, and the second value is the float just below 960. Written with
  // too few digits, either would read back as a different number.
  PointerEvent e{PointerAction::Move, 0.1f, 959.999939f};
  std::string line = PointerRecorder::FormatLine(12, e);
  std::vector<std::string> errors;
  auto script = ScriptedPointer::Parse(line, "x", errors);
  ASSERT_TRUE(script);
  EXPECT_EQ(script->entries()[0].event.x, e.x);
  EXPECT_EQ(script->entries()[0].event.y, e.y);
  EXPECT_EQ(script->entries()[0].frame, 12u);
}

TEST(PointerRecorder, UnwritablePathIsAClearError) {
  std::string error;
  EXPECT_FALSE(PointerRecorder::Open("/nonexistent/dir/rec.jsonl", error));
  EXPECT_NE(error.find("/nonexistent/dir/rec.jsonl"), std::string::npos);
}

// ---- window events

SDL_Event MouseButton(Uint32 type, int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.which = which;
  e.button.x = x;
  e.button.y = y;
  return e;
}

// SDL gives finger positions as fractions of the window from 0 to 1, unlike the mouse, which is in
// window points.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

TEST(WindowPointer, FlipsToBottomLeftPixelsAndFollowsOnlyTheFirstFinger) {
  PointerInput input;
  input.SetScreenSize(1080, 1920);  // a dense screen: window points are half pixels
  WindowPointer window;
  EXPECT_TRUE(window.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 20), input, 540, 960));
  input.Sample(1, 0);
  // The scale is 1080 / 540 = 2, so the point (10, 20) becomes pixel (20, 40), and y is then
  // counted from the bottom: 1920 - 40 = 1880.
  EXPECT_EQ(input.state(), St(20, 1920 - 40, true, true));
  // Mouse events SDL makes up from touches are not a second pointer.
  EXPECT_FALSE(window.Handle(MouseButton(SDL_MOUSEBUTTONUP, 0, 0, SDL_TOUCH_MOUSEID), input, 540, 960));
  // Handle returns whether the event was used. True here means the press was still held, so the
  // made-up release before it had no effect.
  EXPECT_TRUE(window.Handle(MouseButton(SDL_MOUSEBUTTONUP, 10, 20), input, 540, 960));
  input.Sample(2, 0);
  EXPECT_TRUE(input.releasedThisFrame());

  EXPECT_TRUE(window.Handle(Finger(SDL_FINGERDOWN, 5, 0.25f, 0.75f), input, 540, 960));
  // While finger 5 is down, both the down and the up of finger 6 are refused. Taking that up would
  // end a press which finger 5 is still holding.
  EXPECT_FALSE(window.Handle(Finger(SDL_FINGERDOWN, 6, 0.9f, 0.9f), input, 540, 960));
  EXPECT_FALSE(window.Handle(Finger(SDL_FINGERUP, 6, 0.9f, 0.9f), input, 540, 960));
  input.Sample(3, 0);
  // 0.25 of 1080 is 270. 0.75 down from the top leaves a quarter of 1920 below it, 480.
  EXPECT_EQ(input.state(), St(270, 480, true, true));

  // Losing focus mid-press lets go where the pointer was.
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  // The focus event carries no position, so the release uses the last one known.
  EXPECT_TRUE(window.Handle(focus, input, 540, 960));
  input.Sample(4, 0);
  EXPECT_EQ(input.state(), St(270, 480, false, false, true));
  // The press has already ended, so the finger's real up is refused and can't cause a second
  // release.
  EXPECT_FALSE(window.Handle(Finger(SDL_FINGERUP, 5, 0.25f, 0.75f), input, 540, 960));
}

}  // namespace
}  // namespace wf
