// The layer table: the pair rule against matrix and excluded layers, the file format and its
// errors, and the project's own table.
#include <gtest/gtest.h>

#include "PhysicsTestKit.h"
#include "platform/physics/LayerTable.h"

namespace wf::test {
namespace {

// Checks layer lookups and collision decisions on tables built in code by TestLayers, parsed from
// inline JSON, and loaded from the layers.json in the source assets. Each PairCase row hands
// PairCollides two layers with their exclude masks, where bit n of a mask stands for layer n. The
// last test installs a table with Layers::SetTable first, because the static Layers calls after it
// answer from that table.
struct PairCase {
  int a, b;
  uint32_t excludeA, excludeB;
  bool collide;
};

TEST(LayerTableTest, PairRuleFollowsMatrixAndExcludedLayersSymmetrically) {
  const LayerTable t = TestLayers();
  // TestLayers turns off only 8 with 9 and 20 with itself. Layers 8 and 10 collide in the matrix,
  // so the false results in the two rows that exclude them come from the masks alone.
  const PairCase cases[] = {
      {0, 0, 0, 0, true},           // default meets default
      {8, 9, 0, 0, false},          // matrix says no
      {8, 10, 0, 0, true},          // matrix says yes
      {20, 20, 0, 0, false},        // same enemy layer
      {20, 21, 0, 0, true},         // two enemies
      {8, 10, 1u << 10, 0, false},  // A's body excludes C
      {8, 10, 0, 1u << 8, false},   // C's body excludes A
      {8, 10, 1u << 9, 0, true},    // excluding an unrelated layer changes nothing
      {31, 0, 0, 0, true},          // unnamed layers collide by default
  };
  for (const PairCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << " vs " << c.b);
    EXPECT_EQ(t.PairCollides(c.a, c.excludeA, c.b, c.excludeB), c.collide);
    // Each mask moves with its layer in the swapped call: {8, 10, 1u << 10, 0} also runs as
    // PairCollides(10, 0, 8, 1u << 10) and must still give false.
    EXPECT_EQ(t.PairCollides(c.b, c.excludeB, c.a, c.excludeA), c.collide);
  }
}

TEST(LayerTableTest, ReadsNamesAndIgnoredPairs) {
  const LayerTable t = LayerTable::FromJsonText(
      R"({"layers": {"0": "Default", "12": "Wall", "15": "ThroughWall"},
          "ignore": [["Wall", "ThroughWall"], [15, 15]]})",
      "layers.json");
  EXPECT_EQ(t.NameToLayer("Wall"), 12);
  EXPECT_EQ(t.Name(15), "ThroughWall");
  EXPECT_EQ(t.NameToLayer("Nope"), -1);
  EXPECT_FALSE(t.Collides(12, 15));
  // The file lists this pair once, as Wall then ThroughWall, yet it has to hold in both
  // directions.
  EXPECT_FALSE(t.Collides(15, 12));
  EXPECT_FALSE(t.Collides(15, 15));
  EXPECT_TRUE(t.Collides(12, 12));
  // An unknown name adds no bit, so the mask is 4096 + 32768 = 36864.
  EXPECT_EQ(t.GetMask({"Wall", "ThroughWall", "Nope"}), (1u << 12) | (1u << 15));
}

TEST(LayerTableTest, BadFilesNameTheFileAndTheEntry) {
  const std::pair<const char*, const char*> cases[] = {
      {"{", "not valid JSON"},
      {R"({"layers": {"40": "X"}})", "\"40\" is not a layer number"},
      {R"({"layers": {"1": "X", "2": "X"}})", "already layer 1"},
      {R"({"layers": {"1": "X"}, "ignore": [["X", "Y"]]})", "ignore[0]: unknown layer \"Y\""},
      {R"({"layers": {}, "colours": 1})", "unknown key \"colours\""},
  };
  for (auto [text, message] : cases) {
    SCOPED_TRACE(text);
    try {
      LayerTable::FromJsonText(text, "assets/layers.json");
      // Reached only when the bad text loads without throwing; otherwise such a case would pass
      // unnoticed.
      ADD_FAILURE() << "accepted";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find("assets/layers.json: "), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
    }
  }
}

TEST(LayerTableTest, ProjectTableNamesEveryGameLayer) {
  const LayerTable t = LayerTable::FromFile(std::string(WEBFLING_SOURCE_ASSETS) + "/layers.json");
  // The ten names must sit on consecutive layers: Human1 on 20, up to Human10 on 29.
  for (int i = 1; i <= 10; ++i) EXPECT_EQ(t.NameToLayer("Human" + std::to_string(i)), 19 + i);
  // These names only have to exist: a missing one gives -1, and their numbers are left open.
  for (const char* n :
       {"Default", "Ignore Raycast", "UI", "catchable", "catchableChild", "catchableNoMutualConflicts",
        "catchableThroughWall", "catchableNotKill", "Wall", "Floor", "NotKillFloor", "ThroughWall",
        "BreakableParts", "catchableParent", "ShowHumanChecker", "MissWeb", "Hand"})
    EXPECT_GE(t.NameToLayer(n), 0) << n;
  // An enemy's parts never push each other; different enemies do.
  EXPECT_FALSE(t.Collides(t.NameToLayer("Human3"), t.NameToLayer("Human3")));
  EXPECT_TRUE(t.Collides(t.NameToLayer("Human3"), t.NameToLayer("Human4")));
  EXPECT_TRUE(t.Collides(t.NameToLayer("Human3"), t.NameToLayer("Floor")));
}

TEST(LayerTableTest, ProcessTableServesGameCodeAndAssetNames) {
  LayerTable t = TestLayers();
  Layers::SetTable(t);
  EXPECT_EQ(Layers::NameToLayer("Human2"), 21);
  EXPECT_EQ(Layers::LayerToName(9), "B");
  EXPECT_EQ(Layers::GetMask({"A", "C"}), (1u << 8) | (1u << 10));
}

}  // namespace
}  // namespace wf::test
