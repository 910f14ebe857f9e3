// --script and --record: a scripted tap lands on the demo scene's button (screen pixels, origin
// bottom-left), a recording of a scripted run replays to the same recording, and a bad script
// line stops the start naming the file and line.
#include <gtest/gtest.h>

#include <filesystem>
#include <tuple>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "app/DumpRun.h"
#include "app/ScratchFolder.h"

namespace wf::test {
namespace {

using nlohmann::json;

// The button's path in the scene, which is also its key under ui.buttons in the dump.
const char* const BUTTON = "Canvas/Button";
// The screen size in pixels that the layout sums assume; the runs here pass no --window.
constexpr float SCREEN_W = 540, SCREEN_H = 960;

// Successive calls with one folder reuse its data folder. RunDump expects exit status 0, so the
// tests of refused scripts start the program directly instead.
json DemoDump(const ScratchFolder& dir, std::vector<std::string> extra) {
  std::vector<std::string> args = {"--headless", "--scene", "demo", "--data-dir", dir / "data", "--dump-state"};
  args.insert(args.end(), extra.begin(), extra.end());
  return RunDump(args);
}

// Where the demo layout puts the button's centre: a bottom-centre anchor in a canvas scaled by
// height from its reference resolution.
glm::vec2 ButtonFromLayout() {
  // Works from the scene file alone, so the expected position is independent of the program's own
  // layout code. This parse throws on bad JSON, which fails the test.
  json scene = json::parse(ReadAll(std::string(WEBFLING_SOURCE_ASSETS) + "/scenes/demo.json"));
  json canvas, button;
  for (auto& o : scene["objects"])
    if (o["name"] == "Canvas") canvas = o;
  for (auto& o : canvas["children"])
    if (o["name"] == "Button") button = o;
  float refHeight = 0;
  for (auto& c : canvas["components"])
    if (c["type"] == "CanvasScaler") refHeight = c["_referenceResolution"][1];
  json rect;
  for (auto& c : button["components"])
    if (c["type"] == "UIRect") rect = c;
  // Only the offset is scaled, while the anchor is a fraction of the screen. With a reference
  // height of 1920, for example, the scale is 0.5: an anchor x of 0.5 gives 270 pixels, and an
  // offset of 300 adds 150.
  float scale = SCREEN_H / refHeight;
  return {rect["_anchorMin"][0].get<float>() * SCREEN_W + rect["_anchoredPosition"][0].get<float>() * scale,
          rect["_anchorMin"][1].get<float>() * SCREEN_H + rect["_anchoredPosition"][1].get<float>() * scale};
}

// Each event ends with a newline, so calls can be joined with + into a whole script.
std::string Line(const char* type, uint64_t frame, float x, float y) {
  return json({{"frame", frame}, {"type", type}, {"x", x}, {"y", y}}).dump() + "\n";
}

// Finds the button by a short run before each test, so the taps follow the layout instead of fixed
// numbers.
class AppScript : public ::testing::Test {
 protected:
  void SetUp() override {
    json dump = DemoDump(_dir, {"--frames", "2"});
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test goes on to tap at
    // the default (0, 0).
    ASSERT_TRUE(dump["ui"]["buttons"].contains(BUTTON)) << dump["ui"].dump();
    const json& b = dump["ui"]["buttons"][BUTTON];
    _button = {b["x"].get<float>(), b["y"].get<float>()};
    EXPECT_EQ(b["clicks"], 0);
  }
  // GoogleTest builds a new fixture for each test, so the folder is shared by the runs within one
  // test but not between tests.
  ScratchFolder _dir;
  glm::vec2 _button{0.0f};
};

TEST_F(AppScript, DumpedButtonPositionMatchesTheLayout) {
  glm::vec2 expected = ButtonFromLayout();
  // Half a pixel allows for float rounding in the two separate calculations.
  EXPECT_NEAR(_button.x, expected.x, 0.5f);
  EXPECT_NEAR(_button.y, expected.y, 0.5f);
}

// A click needs both the press and the release on the button, while selection follows the press
// alone. Dragging off therefore gives no click but leaves the button selected, and releasing on it
// after a press elsewhere gives neither.
TEST_F(AppScript, TapsCountAsClicksOnlyWhenTheyStartAndEndOnTheButton) {
  const glm::vec2 b = _button;
  const glm::vec2 away{b.x, SCREEN_H - 200};  // open floor, far above the button
  struct Case {
    const char* what;
    std::string script;
    int clicks;
    // The path the dump reports as selected when the run ends, or empty for none.
    const char* selected;
  };
  const Case cases[] = {
      {"tap", Line("down", 10, b.x, b.y) + Line("up", 14, b.x, b.y), 1, BUTTON},
      {"two taps",
       Line("down", 10, b.x, b.y) + Line("up", 12, b.x, b.y) + Line("down", 20, b.x, b.y) +
           Line("up", 22, b.x, b.y),
       2, BUTTON},
      {"tap by time",
       json({{"t", 0.2}, {"type", "down"}, {"x", b.x}, {"y", b.y}}).dump() + "\n" +
           json({{"t", 0.3}, {"type", "up"}, {"x", b.x}, {"y", b.y}}).dump() + "\n",
       1, BUTTON},
      // y counts up from the bottom: the same tap measured from the top misses.
      {"tap with y from the top", Line("down", 10, b.x, SCREEN_H - b.y) + Line("up", 14, b.x, SCREEN_H - b.y), 0,
       ""},
      {"dragged off before release",
       Line("down", 10, b.x, b.y) + Line("move", 12, away.x, away.y) + Line("up", 14, away.x, away.y), 0, BUTTON},
      {"pressed elsewhere, released on it",
       Line("down", 10, away.x, away.y) + Line("move", 12, b.x, b.y) + Line("up", 14, b.x, b.y), 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string script = _dir / "tap.jsonl";
    WriteAll(script, c.script);
    // The cases share one data folder, yet click counts start from zero in each run: "two taps"
    // expects 2 although the case before it already clicked once.
    json dump = DemoDump(_dir, {"--script", script});
    EXPECT_EQ(dump["ui"]["buttons"][BUTTON]["clicks"], c.clicks) << dump["ui"].dump();
    // The total over the whole UI must match too, so no other control may have taken a click.
    EXPECT_EQ(dump["ui"]["clicks"], c.clicks);
    EXPECT_EQ(dump["ui"]["selected"], c.selected);
  }
}

TEST_F(AppScript, RecordingReplaysToTheSameRecording) {
  const glm::vec2 b = _button;
  // Timed by seconds, with moves: the recording is by frame and must reproduce itself.
  std::string script;
  using Step = std::tuple<double, const char*, float, float>;
  // The first stroke is a drag with no click; only the final tap lands on the button, hence the
  // single click expected below. At 60 frames a second, the steps span roughly frames 6 to 42.
  const Step steps[] = {{0.10, "down", 120.0f, 700.0f}, {0.15, "move", 200.0f, 600.0f},
                        {0.25, "move", 260.0f, 500.0f}, {0.40, "up", 260.0f, 500.0f},
                        {0.60, "down", b.x, b.y},       {0.70, "up", b.x, b.y}};
  for (auto [t, type, x, y] : steps) script += json({{"t", t}, {"type", type}, {"x", x}, {"y", y}}).dump() + "\n";
  WriteAll(_dir / "play.jsonl", script);

  json played = DemoDump(_dir, {"--script", _dir / "play.jsonl", "--record", _dir / "first.jsonl"});
  std::string first = ReadAll(_dir / "first.jsonl");
  std::vector<std::string> lines = Lines(first);
  // Six events in, six lines out: none may be dropped or merged.
  ASSERT_EQ(lines.size(), 6u) << first;
  for (const std::string& l : lines) {
    json line = json::parse(l, nullptr, false);
    // A recorded line carries a frame and no time, so replaying it involves no conversion from
    // seconds.
    EXPECT_TRUE(line.is_object() && line.contains("frame") && !line.contains("t")) << l;
  }
  EXPECT_EQ(json::parse(lines[0])["type"], "down");
  EXPECT_EQ(json::parse(lines[5])["type"], "up");

  json replayed = DemoDump(_dir, {"--script", _dir / "first.jsonl", "--record", _dir / "second.jsonl"});
  // Compared byte for byte, so the order, frames and coordinates must all survive being written
  // and read again.
  EXPECT_EQ(ReadAll(_dir / "second.jsonl"), first);
  EXPECT_EQ(played["ui"]["buttons"][BUTTON]["clicks"], 1);
  EXPECT_EQ(replayed["ui"], played["ui"]);
  // Both runs must also last equally long, although one script is timed in seconds and the other
  // in frames.
  EXPECT_EQ(replayed["frames"], played["frames"]);
}

TEST(AppScriptErrors, BadLineStopsTheStartNamingFileAndLine) {
  struct Case {
    std::string text;
    std::string where;  // ":<line>: <what>" after the file's path
  };
  const Case cases[] = {
      {"{\"frame\": 1, \"type\": \"down\", \"x\": 1, \"y\": 2}\n{\"frame\": 3, \"type\": \"sideways\", \"x\": 1, \"y\": 2}\n",
       ":2: unknown type \"sideways\" (expected down, move or up)"},
      {"{\"frame\": 1, \"type\": \"down\", \"y\": 2}\n", ":1: missing \"x\" (screen pixels)"},
      {"\n\n{\"frame\": 1, \"type\": \"down\", \"x\": 1, \"y\": 2\n", ":3: not valid JSON: "},
      {"{\"frame\": 10, \"type\": \"down\", \"x\": 1, \"y\": 2}\n{\"frame\": 5, \"type\": \"up\", \"x\": 1, \"y\": 2}\n",
       ":2: frame 5 comes after frame 10 on line 1: lines must be in order"},
      {"{\"frame\": -1, \"type\": \"down\", \"x\": 1, \"y\": 2}\n",
       ":1: \"frame\" must be a whole number from 0 to 5184000, got -1"},
      // Moments that would never come: the replay would run forever.
      {"{\"frame\": 18446744073709551615, \"type\": \"down\", \"x\": 1, \"y\": 2}\n",
       ":1: \"frame\" must be a whole number from 0 to 5184000, got 18446744073709551615"},
      {"{\"t\": 1e300, \"type\": \"down\", \"x\": 1, \"y\": 2}\n",
       ":1: \"t\" must be a number of seconds from 0 to 86400, got 1e+300"},
      // A number no double holds, and one no float holds (it would be recorded as inf).
      {"{\"t\": 0.1, \"type\": \"down\", \"x\": 1e309, \"y\": 5}\n", ":1: not valid JSON: number overflow"},
      {"{\"t\": 0.1, \"type\": \"down\", \"x\": 1e39, \"y\": 5}\n",
       ":1: \"x\" must be a number of pixels, got 1e+39"},
      // Nesting that would overflow the stack of whatever walks or prints it.
      {std::string(100000, '[') + std::string(100000, ']') + "\n",
       ":1: not valid JSON: nested deeper than 4 levels"},
      {"{\"frame\": 1, \"type\": \"down\", \"x\": 1, \"y\": 2, \"z\": 3}\n",
       ":1: unknown field \"z\" (expected t or frame, type, x, y)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    ScratchFolder dir;
    std::string script = dir / "bad.jsonl";
    WriteAll(script, c.text);
    std::vector<std::string> args = {"--headless", "--data-dir", dir / "data",      "--script",
                                     script,       "--record",   dir / "rec.jsonl", "--dump-state"};
    AppResult r = AppProcess().Run(args);
    // Status 2 is the code for a refused command line; a failure while running gives 1.
    EXPECT_EQ(r.status, 2) << Describe(args, r);
    // The message must run straight on from the path, as in "bad.jsonl:2: unknown type".
    EXPECT_NE(r.err.find(script + c.where), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("webfling: --script: cannot replay \"" + script + "\""), std::string::npos) << r.err;
    // The start was refused, so --dump-state must print nothing.
    EXPECT_EQ(r.out, "");
  }
}

TEST(AppScriptErrors, AScriptThatCannotBeReadIsNamed) {
  ScratchFolder dir;
  // A path that exists but is no file must get its own message, distinct from a missing script.
  std::filesystem::create_directory(dir / "folder.jsonl");
  const std::pair<std::string, std::string> cases[] = {
      {dir / "none.jsonl", ": cannot read the pointer script"},
      {dir / "folder.jsonl", ": is a folder, not a pointer script"},
  };
  for (auto& [script, what] : cases) {
    std::vector<std::string> args = {"--headless", "--data-dir", dir / "data", "--script", script};
    AppResult r = AppProcess().Run(args);
    EXPECT_EQ(r.status, 2) << Describe(args, r);
    EXPECT_NE(r.err.find(script + what), std::string::npos) << r.err;
  }
}

// A recording that cannot be written fails the run instead of passing it with nothing kept.
TEST(AppScriptErrors, ARecordingThatCannotBeWrittenFailsTheRun) {
  ScratchFolder dir;
  WriteAll(dir / "tap.jsonl",
           "{\"frame\": 1, \"type\": \"down\", \"x\": 10, \"y\": 20}\n"
           "{\"frame\": 3, \"type\": \"up\", \"x\": 10, \"y\": 20}\n");
  // On Linux, /dev/full opens normally and then fails each write with "No space left on device".
  // The error therefore appears only once the recording is written out, not when it is opened.
  std::vector<std::string> args = {"--headless",      "--data-dir", dir / "data", "--script",
                                   dir / "tap.jsonl", "--record",   "/dev/full"};
  AppResult r = AppProcess().Run(args);
  // The script itself is valid, so this is a runtime failure with status 1, not a refused
  // argument.
  EXPECT_EQ(r.status, 1) << Describe(args, r);
  EXPECT_NE(r.err.find("webfling: cannot write the pointer recording /dev/full: No space left on device"),
            std::string::npos)
      << r.err;
}

}  // namespace
}  // namespace wf::test
