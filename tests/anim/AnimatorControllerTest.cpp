// Reading controller files: what a good file becomes, and one clear error per kind of mistake.
#include <gtest/gtest.h>

#include "AnimTestSupport.h"

namespace wf {
namespace {

// The states are listed with the default one second, so an index of 1 shows that the name was
// looked up. "attack" gives no length and spreads the hand's rotation and position over different
// keys, and the last transition leaves out "from".
const char* GOOD = R"({
  "parameters": {"Attack": false, "Idle": true},
  "defaultState": "Idle",
  "clips": {
    "idle":   {"length": 2, "bones": {"Arm": [{"time": 0, "rotation": [0, 0, 0]},
                                              {"time": 1, "rotation": [0, 0, 90]}]}},
    "attack": {"bones": {"Arm/Hand": [{"time": 0, "position": [0, 1, 0]},
                                      {"time": 0.5, "rotation": [10, 0, 0], "position": [0, 2, 0]}],
                         "Arm": [{"time": 0, "rotation": [90, 0, 0]}]}}
  },
  "states": [
    {"name": "Attack", "clip": "attack", "loop": false, "speed": 2},
    {"name": "Idle", "clip": "idle"},
    {"name": "Empty"}
  ],
  "transitions": [
    {"from": "Idle", "to": "Attack", "conditions": {"Attack": true}, "duration": 0.25},
    {"from": "Attack", "to": "Idle", "exitTime": 1},
    {"to": "Empty", "conditions": {"Idle": false, "Attack": false}}
  ]
})";

TEST(AnimatorControllerTest, ReadsStatesClipsParametersAndTransitions) {
  auto loaded = test::LoadControllerText("good", GOOD);
  // The streamed message is evaluated only when the check fails, so front() is never called on an
  // empty list.
  ASSERT_TRUE(loaded.errors.empty()) << loaded.errors.front();
  ASSERT_TRUE(loaded.controller);
  const AnimatorController& c = *loaded.controller;

  ASSERT_EQ(c.states().size(), 3u);
  EXPECT_EQ(c.defaultState(), 1);
  // A state is found by its bare name or with the "Base Layer." prefix. A different layer name
  // gives -1 instead of falling back to the part after the dot.
  EXPECT_EQ(c.FindState("Base Layer.Attack"), 0);
  EXPECT_EQ(c.FindState("Attack"), 0);
  EXPECT_EQ(c.FindState("Other Layer.Attack"), -1);
  EXPECT_FALSE(c.states()[0].loop);
  EXPECT_TRUE(c.states()[1].loop);  // looping unless told otherwise
  // A state may have no clip. Its index is then -1, so code must test it before indexing clips().
  EXPECT_EQ(c.states()[2].clip, -1);

  ASSERT_EQ(c.parameters().size(), 2u);
  EXPECT_TRUE(c.parameters()[size_t(c.FindParameter("Idle"))].defaultValue);

  // One bone list across clips, with the channels some clip drives.
  ASSERT_EQ(c.bones().size(), 2u);
  // The loop looks at paths instead of positions, so the test doesn't fix the order of the merged
  // list. Arm is keyed by both clips but only with rotations; the hand gets its position and its
  // rotation from the same clip.
  for (const auto& b : c.bones()) {
    if (b.path == "Arm") {
      EXPECT_TRUE(b.rotation);
      EXPECT_FALSE(b.position);
    } else {
      EXPECT_EQ(b.path, "Arm/Hand");
      EXPECT_TRUE(b.rotation);
      EXPECT_TRUE(b.position);
    }
  }
  // Length: given, or the last key; normalized time counts state speed.
  EXPECT_FLOAT_EQ(c.clips()[size_t(c.states()[1].clip)].length(), 2.0f);
  EXPECT_FLOAT_EQ(c.clips()[size_t(c.states()[0].clip)].length(), 0.5f);
  // Attack runs at speed 2, so 0.125 s of play covers 0.25 s of a 0.5 s clip, which is 0.5 of its
  // length.
  EXPECT_FLOAT_EQ(c.NormalizedTime(0, 0.125f), 0.5f);

  ASSERT_EQ(c.transitions().size(), 3u);
  EXPECT_EQ(c.transitions()[0].from, 1);
  EXPECT_FLOAT_EQ(c.transitions()[0].duration, 0.25f);
  // A transition without "from" can start in whichever state is current.
  EXPECT_EQ(c.transitions()[2].from, AnimatorController::ANY_STATE);
  EXPECT_EQ(c.transitions()[2].conditions.size(), 2u);
  // A negative exit time marks a transition that gave none and so depends on its conditions alone.
  // Zero couldn't serve as that mark, because it is a valid time.
  EXPECT_LT(c.transitions()[0].exitTime, 0);
  EXPECT_FLOAT_EQ(c.transitions()[1].exitTime, 1.0f);
}

// One faulty controller text, and the two pieces of text its error has to contain.
struct BadCase {
  const char* what;
  const char* json;
  const char* field;    // expected in the message: where
  const char* message;  // expected in the message: what
};

class AnimatorControllerErrors : public ::testing::TestWithParam<BadCase> {};

// The file name, the field and the fault must all appear in the same message; finding them spread
// over several errors doesn't count. Other errors may stand beside it, since one mistake can lead
// to more than one report.
TEST_P(AnimatorControllerErrors, NameTheFileTheFieldAndTheFault) {
  const BadCase& b = GetParam();
  auto loaded = test::LoadControllerText("broken", b.json);
  EXPECT_FALSE(loaded.controller);
  // This has to stop the test, because the failure message below reads the first error.
  ASSERT_FALSE(loaded.errors.empty());
  bool found = false;
  for (const auto& e : loaded.errors)
    found |= e.find("broken") != std::string::npos && e.find(b.field) != std::string::npos &&
             e.find(b.message) != std::string::npos;
  EXPECT_TRUE(found) << "first error: " << loaded.errors.front();
}

// Apart from the case about missing states and the one that isn't an object, each text has at
// least one named state, so the fault under test isn't hidden behind the "at least one state"
// error. The last case has no field to point at, so it looks for the file's name instead.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnimatorControllerErrors,
    ::testing::Values(
        BadCase{"no states", R"({"states": []})", "states", "at least one state"},
        BadCase{"unknown top-level field", R"({"states": [{"name": "A"}], "stats": 1})", "stats", "unknown field"},
        BadCase{"default state missing", R"({"states": [{"name": "A"}], "defaultState": "B"})", "defaultState",
                "no state named \"B\""},
        BadCase{"state clip missing", R"({"states": [{"name": "A", "clip": "walk"}]})", "states[0].clip",
                "no clip named \"walk\""},
        BadCase{"duplicate state", R"({"states": [{"name": "A"}, {"name": "A"}]})", "states[1].name",
                "second state"},
        BadCase{"dotted state name", R"({"states": [{"name": "Base Layer.A"}]})", "states[0].name", "hold no '.'"},
        BadCase{"transition to nowhere", R"({"states": [{"name": "A"}],
                 "transitions": [{"from": "A", "to": "B", "exitTime": 1}]})",
                "transitions[0].to", "no state named \"B\""},
        BadCase{"condition on unknown parameter", R"({"states": [{"name": "A"}, {"name": "B"}],
                 "transitions": [{"to": "B", "conditions": {"Run": true}}]})",
                "transitions[0].conditions.Run", "no parameter named \"Run\""},
        BadCase{"transition that always fires", R"({"states": [{"name": "A"}, {"name": "B"}],
                 "transitions": [{"from": "A", "to": "B"}]})",
                "transitions[0]", "conditions or an exit time"},
        BadCase{"parameter not a bool", R"({"parameters": {"Run": 1}, "states": [{"name": "A"}]})",
                "parameters.Run", "true or false"},
        BadCase{"keys out of order", R"({"states": [{"name": "A"}], "clips": {"c": {"bones": {"Arm": [
                 {"time": 1, "rotation": [0, 0, 0]}, {"time": 0.5, "rotation": [0, 0, 9]}]}}}})",
                "clips.c.bones.Arm[1].time", "increasing time"},
        BadCase{"key with nothing", R"({"states": [{"name": "A"}], "clips": {"c": {"bones": {"Arm": [
                 {"time": 0}]}}}})",
                "clips.c.bones.Arm[0]", "rotation or a position"},
        BadCase{"rotation not three numbers", R"({"states": [{"name": "A"}], "clips": {"c": {"bones":
                 {"Arm": [{"time": 0, "rotation": [0, 0]}]}}}})",
                "clips.c.bones.Arm[0].rotation", "[x, y, z]"},
        BadCase{"length before last key", R"({"states": [{"name": "A"}], "clips": {"c": {"length": 0.5,
                 "bones": {"Arm": [{"time": 1, "rotation": [0, 0, 0]}]}}}})",
                "clips.c.length", "shorter than its last key"},
        BadCase{"not an object", R"([1, 2])", "broken", "one JSON object"}),
    [](const ::testing::TestParamInfo<BadCase>& info) {
      // Test names may hold only letters, digits and underscores, so "unknown top-level field"
      // becomes "unknown_top_level_field". Descriptions must still differ after this replacement,
      // because names within a suite have to be unique.
      std::string n = info.param.what;
      for (char& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

// Every controller shipped in assets/anim reads without errors.
TEST(AnimatorControllerTest, ShippedControllersLoad) {
  namespace fs = std::filesystem;
  int n = 0;
  // The iterator doesn't enter subfolders, so a controller placed in one would go untested.
  for (const auto& e : fs::directory_iterator(fs::path(WEBFLING_SOURCE_ASSETS) / "anim")) {
    if (e.path().extension() != ".json") continue;
    std::ifstream in(e.path(), std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Each file is copied alone into a temporary folder under its own name, so it has to load
    // without help from other assets.
    auto loaded = test::LoadControllerText(e.path().stem().string(), text);
    EXPECT_TRUE(loaded.errors.empty()) << e.path() << ": " << loaded.errors.front();
    EXPECT_TRUE(loaded.controller) << e.path();
    ++n;
  }
  // Without this count, a folder holding no .json files would let the test pass with nothing
  // checked.
  EXPECT_GT(n, 0);
}

}  // namespace
}  // namespace wf
