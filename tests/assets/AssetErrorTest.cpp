// Broken asset text: each problem gives exactly one line naming file, object path and field.
#include "assets/AssetTest.h"

namespace wf::test {
namespace {

// Feeds deliberately broken template texts to AssetDatabase and compares what it reports with
// literal text. Each row of CASES goes through ErrorsOf, which gathers the parse errors and, when
// a template came back, the build errors into one list. Lines joins that list and OneExactLine
// compares the whole string, so both the wording and the number of errors count. Two further tests
// cover a text with several problems at once and JSON that cannot be parsed.
struct BrokenCase {
  // Also becomes the test's name suffix, so it must be unique in the table and hold only
  // characters gtest accepts in a name.
  const char* name;
  const char* json;
  // The full message without its line break, which the test adds.
  const char* expected;
};

// Loads (and builds) template "Bad" next to a sound "Human"; every error of both steps.
std::vector<std::string> ErrorsOf(const std::string& json) {
  AssetDatabase db("/nonexistent-assets");
  std::vector<std::string> errors;
  // Human shares the error list, so a mistake in it would show up in every case. Its shape matters
  // to the override rows: "waist" has a Probe but no Marker, and there is no "arm".
  db.AddPrefabFromText("Human", R"({"children": [{"name": "waist", "components": [{"type": "Probe"}]}]})", errors);
  auto bad = db.AddPrefabFromText("Bad", json, errors);
  // A null result leaves nothing to build, so the parse errors are then the whole answer.
  if (bad) {
    World world(&db);
    LoadContext ctx(&db, "Bad");
    // FinishBuild is left out on purpose of the result: only errors from reading fields and
    // binding references are wanted, and those are in ctx once this call returns.
    BuildTemplate(world, *bad, nullptr, ctx);
    errors.insert(errors.end(), ctx.errors().begin(), ctx.errors().end());
  }
  return errors;
}

// Adjacent string literals are joined, so the argument must itself be a literal: PROBE(R"("_on":
// 1)") ends in {"type": "Probe", "_on": 1}]}]}. The Probe sits on the child "waist" and the root
// has none, which the WrongComponentType row depends on.
#define PROBE(fields) R"({"children": [{"name": "waist", "components": [{"type": "Probe", )" fields "}]}]}"
#define AT_WAIST "prefabs/Bad.json: Bad/waist: "
// The instance is named "h", so problems inside its overrides are reported below Bad/h.
#define HUMAN(overrides) R"({"children": [{"prefab": "Human", "name": "h", "overrides": )" overrides "}]}"

// A "-" fills the field place when no single field is to blame. Positions inside a value are
// appended to the field, as in _steps[1], _weights.a and _spring.stifness. The offending value is
// echoed as compact JSON, so [1, 2] reads [1,2]. LongValueIsCut pins the limit: 57 characters of
// the value and then three dots, 60 in all. Reference paths start at the template root, so
// "waist/nobody" is looked up from Bad although the field is on the waist.
const BrokenCase CASES[] = {
    {"UnknownType", R"({"components": [{"type": "Nope"}]})",
     "prefabs/Bad.json: Bad: -: unknown component type \"Nope\""},
    {"MissingType", R"({"components": [{"_speed": 1}]})",
     "prefabs/Bad.json: Bad: type: expected the name of a component type, got nothing"},
    {"UnknownField", PROBE(R"("_sped": 1)"), AT_WAIST "_sped: unknown field"},
    {"UnknownObjectKey", R"({"nmae": "x"})", "prefabs/Bad.json: Bad: nmae: unknown field"},
    {"UnknownTransformKey", R"({"transform": {"posit": [0, 0, 0]}})",
     "prefabs/Bad.json: Bad: transform.posit: unknown field"},
    {"Number", PROBE(R"("_speed": "abc")"), AT_WAIST "_speed: expected a number, got \"abc\""},
    {"Bool", PROBE(R"("_on": 1)"), AT_WAIST "_on: expected true or false, got 1"},
    {"Whole", PROBE(R"("_count": 1.5)"), AT_WAIST "_count: expected a whole number, got 1.5"},
    {"Unsigned", PROBE(R"("_mask": -1)"), AT_WAIST "_mask: expected a whole number from 0, got -1 (out of range)"},
    {"String", PROBE(R"("_label": 3)"), AT_WAIST "_label: expected a string, got 3"},
    {"Vector", PROBE(R"("_offset": [1, 2])"), AT_WAIST "_offset: expected [x, y, z], got [1,2]"},
    {"Euler", PROBE(R"("_turn": "up")"), AT_WAIST "_turn: expected Euler angles [x, y, z] in degrees, got \"up\""},
    {"Colour", PROBE(R"("_tint": [300, 0, 0])"),
     AT_WAIST "_tint: expected a colour [r, g, b] or [r, g, b, a] (0-255) or \"#RRGGBB[AA]\", got [300,0,0]"},
    {"ColourHex", PROBE(R"("_tint": "#12345")"),
     AT_WAIST "_tint: expected a colour [r, g, b] or [r, g, b, a] (0-255) or \"#RRGGBB[AA]\", got \"#12345\""},
    {"EnumName", PROBE(R"("_mode": "Run")"), AT_WAIST "_mode: unknown value \"Run\" (one of Idle, Chase, Flee)"},
    {"EnumType", PROBE(R"("_mode": true)"), AT_WAIST "_mode: expected a name or a whole number, got true"},
    {"ListElement", PROBE(R"("_steps": [1, "x"])"), AT_WAIST "_steps[1]: expected a whole number, got \"x\""},
    {"List", PROBE(R"("_steps": 4)"), AT_WAIST "_steps: expected a list, got 4"},
    {"Dictionary", PROBE(R"("_weights": {"a": "heavy"})"),
     AT_WAIST "_weights.a: expected a number, got \"heavy\""},
    {"StructField", PROBE(R"("_spring": {"stifness": 1})"), AT_WAIST "_spring.stifness: unknown field"},
    {"Dangling", PROBE(R"("_target": "waist/nobody")"), AT_WAIST "_target: dangling reference \"waist/nobody\""},
    {"WrongComponentType", PROBE(R"("_partner": "")"), "" /* the root has no Probe: see below */},
    {"NthTooFar", PROBE(R"("_partner": "waist#1")"), AT_WAIST "_partner: dangling reference \"waist#1\""},
    {"HashOnObjectRef", PROBE(R"("_target": "waist#1")"), AT_WAIST "_target: dangling reference \"waist#1\""},
    {"ReferenceNotAPath", PROBE(R"("_target": 5)"), AT_WAIST "_target: expected a path like \"a/b\", got 5"},
    {"MissingAsset", PROBE(R"("_spawn": "Ghost")"), AT_WAIST "_spawn: missing prefab asset \"Ghost\""},
    {"MissingDataAsset", PROBE(R"("_note": "hello")"), AT_WAIST "_note: missing note asset \"hello\""},
    {"MissingTemplate", R"({"children": [{"prefab": "Ghost", "name": "g"}]})",
     "prefabs/Bad.json: Bad/g: prefab: missing prefab asset \"Ghost\""},
    {"IncludesItself", R"({"children": [{"name": "x", "children": [{"prefab": "Bad"}]}]})",
     "prefabs/Bad.json: Bad/x/Bad: prefab: prefab \"Bad\" includes itself"},
    {"OverridePath", HUMAN(R"({"arm": {"Probe": {"_speed": 1}}})"),
     "prefabs/Bad.json: Bad/h: overrides: no object \"arm\" in the instance"},
    {"OverrideType", HUMAN(R"({"waist": {"Nope": {"_speed": 1}}})"),
     "prefabs/Bad.json: Bad/h/waist: -: unknown component type \"Nope\""},
    {"OverrideAbsentComponent", HUMAN(R"({"waist": {"Marker": {"_id": 1}}})"),
     "prefabs/Bad.json: Bad/h/waist: -: no Marker component to override"},
    {"OverrideField", HUMAN(R"({"waist": {"Probe": {"_sped": 1}}})"),
     "prefabs/Bad.json: Bad/h/waist: _sped: unknown field"},
    {"OverrideValue", HUMAN(R"({"waist": {"Probe": {"_speed": "fast"}}})"),
     "prefabs/Bad.json: Bad/h/waist: _speed: expected a number, got \"fast\""},
    {"OverrideDangling", HUMAN(R"({"waist": {"Probe": {"_target": "h"}}})"),
     "prefabs/Bad.json: Bad/h/waist: _target: dangling reference \"h\""},
    {"OverridesWithoutPrefab", R"({"overrides": {}})",
     "prefabs/Bad.json: Bad: overrides: only an object with \"prefab\" takes overrides"},
    {"LayerRange", R"({"layer": 40})",
     "prefabs/Bad.json: Bad: layer: expected a layer name or a number from 0 to 31, got 40"},
    {"LayerName", R"({"layer": "Nowhere"})", "prefabs/Bad.json: Bad: layer: unknown layer \"Nowhere\""},
    {"Scale", R"({"transform": {"scale": "big"}})",
     "prefabs/Bad.json: Bad: transform.scale: expected [x, y, z] or a number, got \"big\""},
    {"Child", R"({"children": [3]})", "prefabs/Bad.json: Bad: -: expected an object {\"name\": ...}, got 3"},
    {"LongValueIsCut",
     PROBE(R"("_label": [1111111111, 2222222222, 3333333333, 4444444444, 5555555555, 6666666666])"),
     AT_WAIST "_label: expected a string, got [1111111111,2222222222,3333333333,4444444444,5555555555,6..."},
};

class AssetErrorTest : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(AssetErrorTest, OneExactLine) {
  const BrokenCase& c = GetParam();
  std::string expected = c.expected;
  // The empty path names the template root, which exists but carries no Probe, so the reference
  // dangles. The row leaves its text empty and is recognised here by name; renaming it in the
  // table alone would make the test expect a bare line break.
  if (std::string(c.name) == "WrongComponentType") expected = AT_WAIST "_partner: dangling reference \"\"";
  // Lines ends each entry with a line break, so no error at all gives "" and a second error gives
  // extra text; both fail.
  EXPECT_EQ(Lines(ErrorsOf(c.json)), expected + "\n");
}

INSTANTIATE_TEST_SUITE_P(Broken, AssetErrorTest, ::testing::ValuesIn(CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// The four problems are the type "Nope", the text in _speed, the number in _on and the absent
// template "Ghost". A bad component must not stop its siblings or the children from being checked.
TEST(AssetErrorTest, EveryProblemIsReportedNotJustTheFirst) {
  auto errors = ErrorsOf(R"({"components": [{"type": "Nope"}, {"type": "Probe", "_speed": "x", "_on": 2}],
                             "children": [{"prefab": "Ghost"}]})");
  EXPECT_EQ(errors.size(), 4u) << Lines(errors);
}

TEST(AssetErrorTest, BadJsonNamesTheLine) {
  AssetDatabase db("/nonexistent-assets");
  std::vector<std::string> errors;
  EXPECT_EQ(db.AddPrefabFromText("Bad", "{\n  \"name\": \"x\",\n  oops\n}", errors), nullptr);
  ASSERT_EQ(errors.size(), 1u);
  // Searching backwards from position 0 can match only at the start, so this is a prefix test and
  // whatever the parser adds after "syntax error" is left open.
  EXPECT_EQ(errors[0].rfind("prefabs/Bad.json: -: -: bad JSON at line 3, column 3: syntax error", 0), 0u)
      << errors[0];
}

}  // namespace
}  // namespace wf::test

#undef PROBE
#undef AT_WAIST
#undef HUMAN
