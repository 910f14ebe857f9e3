// --validate-assets on the shipped assets and on copies with one thing broken: exit 2 and one
// line naming the file, the object path and the field. A normal start refuses a file that does
// not load, and logs an error in building its scene.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/AppProcess.h"
#include "app/ScratchFolder.h"

namespace wf::test {
namespace {

TEST(AppValidateAssets, ShippedAssetsPass) {
  std::vector<std::string> args = {"--validate-assets"};
  AppResult r = AppProcess().Run(args);
  EXPECT_EQ(r.status, 0) << Describe(args, r);
  EXPECT_NE(r.out.find("no errors"), std::string::npos) << r.out;
  EXPECT_EQ(r.err, "");
}

struct Breakage {
  const char* what;
  const char* file;  // under assets/
  const char* from;  // replaced once; null: the file is written whole with `to`
  const char* to;
  const char* message;
  // What a normal start of the demo scene does with it: refuse to start (the file does not
  // load), report it and play on (the error is in building the scene), or nothing (unused there).
  enum { REFUSED, REPORTED, UNUSED } atStart;
};

// A value nested far deeper than any reader may recurse, and children nested past the limit.
std::string Nested(const char* open, const char* close, int depth) {
  std::string s;
  for (int i = 0; i < depth; ++i) s += open;
  for (int i = 0; i < depth; ++i) s += close;
  return s;
}
const std::string DEEP_VALUE = "{\"mass\": " + Nested("[", "]", 100000) + "}";
const std::string DEEP_CHILDREN = "{" + Nested("\"children\": [{", "}]", 70) + "}";
std::string DeepChildrenError() {
  std::string path = "Deep";
  for (int i = 0; i < 63; ++i) path += "/GameObject";  // the root and 63 below it: 64 levels
  return "prefabs/Deep.json: " + path + ": children: objects are nested deeper than 64 levels";
}
const std::string DEEP_CHILDREN_ERROR = DeepChildrenError();

// Each case breaks one thing in a fresh copy of the shipped assets.
const Breakage BREAKAGES[] = {
    {"bad JSON in a new scene", "scenes/broken.json", nullptr, "{\n  \"objects\": [{\"name\": \"A\",, }]\n}\n",
     "scenes/broken.json: -: -: bad JSON at line 2, column 28: syntax error while parsing object "
     "key - unexpected ','; expected string literal",
     Breakage::REFUSED},
    {"bad JSON in a new template", "prefabs/Crate.json", nullptr, "{\n  \"name\": \"Crate\"\n  \"layer\": 0\n}\n",
     "prefabs/Crate.json: -: -: bad JSON at line 3, column 9: syntax error while parsing object - "
     "unexpected string literal; expected '}'",
     Breakage::REFUSED},
    {"unknown component type on a child", "scenes/demo.json", "{\"type\": \"UIButton\"}",
     "{\"type\": \"UIButtonX\"}", "scenes/demo.json: Canvas/Button: -: unknown component type \"UIButtonX\"",
     Breakage::REFUSED},
    {"dangling reference in a list", "scenes/demo.json", "\"Rope/Start\", \"Rope/End\"",
     "\"Rope/Start\", \"Rope/Nowhere\"", "scenes/demo.json: Rope: points[1]: dangling reference \"Rope/Nowhere\"",
     Breakage::REFUSED},
    {"dangling object reference", "scenes/demo.json", "\"_lookAtTransform\": \"LookTarget\"",
     "\"_lookAtTransform\": \"Nope\"",
     "scenes/demo.json: Main Camera: _lookAtTransform: dangling reference \"Nope\"", Breakage::REFUSED},
    {"bad value on a grandchild", "scenes/demo.json", "\"_fontSize\": 72", "\"_fontSize\": \"big\"",
     "scenes/demo.json: Canvas/Button/Label: _fontSize: expected a number, got \"big\"", Breakage::REFUSED},
    {"missing material", "scenes/demo.json", "\"materials\": [\"Red\"]", "\"materials\": [\"NoMaterial\"]",
     "scenes/demo.json: Box: materials[0]: missing material asset \"NoMaterial\"", Breakage::REFUSED},
    {"unknown field in a template", "prefabs/Shield.json", "\"mass\": 1.5", "\"mas\": 1.5",
     "prefabs/Shield.json: Shield: mas: unknown field", Breakage::REFUSED},
    {"unknown layer in a template", "prefabs/Shield.json", "\"layer\": \"catchable\"", "\"layer\": \"nolayer\"",
     "prefabs/Shield.json: Shield: layer: unknown layer \"nolayer\"", Breakage::UNUSED},
    {"missing clip controller", "prefabs/Shield.json", "\"_guardAnim\": \"HumanGuard\"",
     "\"_guardAnim\": \"NoClip\"",
     "prefabs/Shield.json: Shield: _guardAnim: missing animController asset \"NoClip\"", Breakage::UNUSED},
    {"barrel without its blast volume", "prefabs/LoneBarrel.json", nullptr,
     "{\"name\": \"LoneBarrel\", \"components\": [{\"type\": \"Rigidbody\"}, {\"type\": \"BomBarret\"}]}\n",
     "prefabs/LoneBarrel.json: LoneBarrel: _triggerExplotion: BomBarret needs this reference; it names nothing",
     Breakage::UNUSED},
    // Numbers beyond a double and beyond a float.
    {"a number no double holds", "prefabs/Shield.json", "\"mass\": 1.5", "\"mass\": 1e309",
     "prefabs/Shield.json: -: -: bad JSON: number overflow parsing '1e309'", Breakage::REFUSED},
    {"a number no float holds", "prefabs/Shield.json", "\"mass\": 1.5", "\"mass\": 1e39",
     "prefabs/Shield.json: Shield: mass: expected a number, got 1e+39 (out of range)", Breakage::REFUSED},
    {"a value nested too deep", "prefabs/Deep.json", nullptr, DEEP_VALUE.c_str(),
     "prefabs/Deep.json: -: -: bad JSON: nested deeper than 200 levels", Breakage::REFUSED},
    {"objects nested too deep", "prefabs/Deep.json", nullptr, DEEP_CHILDREN.c_str(), DEEP_CHILDREN_ERROR.c_str(),
     Breakage::REFUSED},
    // The stage loader cannot play a stage without its root component.
    {"a stage without its root component", "stages/Stage_05.json", nullptr, "{}",
     "stages/Stage_05.json: Stage_05: -: a template in stages/ needs a GameStage component at its root",
     Breakage::REFUSED},
};

void PrintTo(const Breakage& b, std::ostream* os) { *os << b.what; }

class AppBrokenAssets : public ::testing::TestWithParam<Breakage> {
 protected:
  void SetUp() override {
    const Breakage& b = GetParam();
    _assets = _dir.CopyAssets();
    std::string file = _assets + "/" + b.file;
    if (b.from)
      ASSERT_TRUE(ReplaceOnce(file, b.from, b.to)) << "the shipped " << b.file << " changed: no single " << b.from;
    else
      WriteAll(file, b.to);
  }
  ScratchFolder _dir;
  std::string _assets;
};

TEST_P(AppBrokenAssets, ValidateNamesFileObjectAndField) {
  std::vector<std::string> args = {"--validate-assets", "--assets", _assets};
  AppResult r = AppProcess().Run(args);
  EXPECT_EQ(r.status, 2) << Describe(args, r);
  EXPECT_EQ(Lines(r.err), std::vector<std::string>{GetParam().message});
  EXPECT_EQ(r.out, "1 asset error in " + _assets + "\n");
}

// Only the breakages the demo scene runs into.
class AppBrokenAssetsAtStart : public AppBrokenAssets {};

TEST_P(AppBrokenAssetsAtStart, StartRefusesOrReportsThem) {
  const Breakage& b = GetParam();
  std::vector<std::string> args = {"--headless", "--frames", "5",          "--scene",     "demo",
                                   "--assets",   _assets,    "--data-dir", _dir / "data", "--dump-state"};
  AppResult r = AppProcess().Run(args);
  if (b.atStart == Breakage::REFUSED) {
    EXPECT_EQ(r.status, 2) << Describe(args, r);
    EXPECT_NE(r.err.find(b.message), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
  } else {
    EXPECT_EQ(r.status, 0) << Describe(args, r);
    std::vector<std::string> logged;
    for (const std::string& line : Lines(ReadAll(_dir / "data/log.txt")))
      if (line.find("[error]") != std::string::npos) logged.push_back(line);
    EXPECT_EQ(logged, std::vector<std::string>{std::string("[error] ") + b.message});
    nlohmann::json dump = nlohmann::json::parse(r.out, nullptr, false);
    EXPECT_EQ(dump.value("errors", nlohmann::json()), nlohmann::json(1)) << r.out;
  }
}

std::string CaseName(const ::testing::TestParamInfo<Breakage>& info) {
  std::string name;
  for (const char* c = info.param.what; *c; ++c)
    if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
  return name;
}

std::vector<Breakage> UsedByTheDemo() {
  std::vector<Breakage> used;
  for (const Breakage& b : BREAKAGES)
    if (b.atStart != Breakage::UNUSED) used.push_back(b);
  return used;
}

INSTANTIATE_TEST_SUITE_P(Cases, AppBrokenAssets, ::testing::ValuesIn(BREAKAGES), CaseName);
INSTANTIATE_TEST_SUITE_P(Cases, AppBrokenAssetsAtStart, ::testing::ValuesIn(UsedByTheDemo()), CaseName);

// A template that names a missing base: the first line says which; the rest follow from it.
TEST(AppValidateAssets, MissingBaseTemplateIsNamedFirst) {
  ScratchFolder dir;
  std::string assets = dir.CopyAssets();
  ASSERT_TRUE(ReplaceOnce(assets + "/prefabs/handLGold.json", "\"prefab\": \"handL\"", "\"prefab\": \"handLx\""));
  std::vector<std::string> args = {"--validate-assets", "--assets", assets};
  AppResult r = AppProcess().Run(args);
  EXPECT_EQ(r.status, 2) << Describe(args, r);
  std::vector<std::string> lines = Lines(r.err);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], "prefabs/handLGold.json: handL: prefab: missing prefab asset \"handLx\"");
}

// Assets the start cannot open a scene from do not pass.
TEST(AppValidateAssets, AssetsWithoutAStartSceneAreAnError) {
  ScratchFolder dir;
  std::string assets = dir.CopyAssets();
  std::filesystem::remove_all(assets + "/scenes");
  std::vector<std::string> args = {"--validate-assets", "--assets", assets};
  AppResult r = AppProcess().Run(args);
  EXPECT_EQ(r.status, 2) << Describe(args, r);
  EXPECT_NE(r.err.find("scenes: -: -: no scene to start: the start opens scenes/game.json or scenes/demo.json"),
            std::string::npos)
      << r.err;
  std::vector<std::string> start = {"--headless", "--frames", "1", "--assets", assets, "--data-dir", dir / "data"};
  EXPECT_EQ(AppProcess().Run(start).status, 2);
}

TEST(AppValidateAssets, MissingAssetsFolderIsAnError) {
  ScratchFolder dir;
  std::vector<std::string> args = {"--validate-assets", "--assets", dir / "nowhere"};
  AppResult r = AppProcess().Run(args);
  EXPECT_EQ(r.status, 2) << Describe(args, r);
  EXPECT_NE(r.err.find(dir / "nowhere"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace wf::test
