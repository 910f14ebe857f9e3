// A/B flag assignment: draws once per device, redraws values outside the list, reports only
// live tests as user properties.
#include <gtest/gtest.h>

#include "foundation/SaveDataManager.h"
#include "foundation/UserSegment.h"
#include "platform/scene/World.h"
#include "platform/services/LocalAnalytics.h"
#include "platform/services/Services.h"
#include "platform/store/SettingsStore.h"

namespace wf {
namespace {

// Runs UserSegment against a settings store owned by each test and checks which flag values end up
// stored and which flags reach the analytics dump. The fixture replaces the component's dictionary
// with four entries: two that list 0 and 1, one with a single value and one with none. A test puts
// old values into the store where it needs them, calls Initialize, then reads the store back. The
// last test leaves the fixture out and checks how a serialized dictionary treats a repeated key.
class UserSegmentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The store becomes current before the component exists, and TearDown unsets it while the
    // member is still alive, so no pointer to a destroyed store is left behind.
    SettingsStore::SetCurrent(&store);
    ServicesConfig cfg;
    cfg.defaultsFile = std::string(WEBFLING_SOURCE_ASSETS) + "/services.json";
    cfg.hapticDevice = false;
    services = &world.AddSystem<Services>(cfg);
    segment = world.CreateObject("segment")->AddComponent<UserSegment>();
    auto& dic = segment->DebugGetUserPropertyDictionary();
    dic.m_list = {{"Aim_ON", {0, 1}}, {"Gimmick_Kill", {1}}, {"Empty", {}}, {"Level_Bundle", {0, 1}}};
    dic.OnAfterDeserialize();
  }
  void TearDown() override { SettingsStore::SetCurrent(nullptr); }
  SettingsStore store{""};
  World world;
  Services* services = nullptr;
  UserSegment* segment = nullptr;
};

TEST_F(UserSegmentTest, FreshInstallDrawsEachFlagOnceAndReportsLiveTests) {
  segment->Initialize();
  // The fallback -1 is in none of the lists, so a flag that was never stored fails the checks
  // instead of passing as a drawn 0.
  int aim = store.GetInt("Aim_ON", -1);
  EXPECT_TRUE(aim == 0 || aim == 1);
  EXPECT_EQ(store.GetInt("Gimmick_Kill", -1), 1);
  EXPECT_FALSE(store.HasKey("Empty"));
  std::string dump = services->DumpState();
  EXPECT_NE(dump.find("Aim_ON"), std::string::npos);
  EXPECT_NE(dump.find("Level_Bundle"), std::string::npos);
  EXPECT_EQ(dump.find("Gimmick_Kill"), std::string::npos) << "single-valued entries are not reported";
  // A second start keeps every value.
  int bundle = store.GetInt("Level_Bundle", -1);
  for (int i = 0; i < 5; ++i) segment->Initialize();
  EXPECT_EQ(store.GetInt("Aim_ON", -1), aim);
  EXPECT_EQ(store.GetInt("Level_Bundle", -1), bundle);
}

TEST_F(UserSegmentTest, ValuesOutsideTheListAreRedrawnAndListedOnesKept) {
  // One case each: -1 is not in {0, 1} and is drawn again; 1 is in {0, 1} and stays; 0 is not in
  // {1}, so the redraw can only give 1.
  store.SetInt("Aim_ON", -1);
  store.SetInt("Level_Bundle", 1);
  store.SetInt("Gimmick_Kill", 0);
  segment->Initialize();
  EXPECT_NE(store.GetInt("Aim_ON", -1), -1);
  EXPECT_EQ(store.GetInt("Level_Bundle", -1), 1);
  EXPECT_EQ(store.GetInt("Gimmick_Kill", -1), 1);
}

TEST(SerializedDictionary, DuplicateKeysLandUnderTheDefaultKey) {
  SerializedStringDictionary<int> d;
  // The second "a" finds its key taken and moves to the default key with its value 2, so all three
  // items survive and the count is 3.
  d.m_list = {{"a", 1}, {"a", 2}, {"b", 3}};
  d.OnAfterDeserialize();
  ASSERT_NE(d.Find("a"), nullptr);
  EXPECT_EQ(*d.Find("a"), 1);
  ASSERT_NE(d.Find(""), nullptr);
  EXPECT_EQ(*d.Find(""), 2);
  EXPECT_EQ(d.Count(), 3u);
  // Enumeration keeps the stored order.
  std::vector<std::string> keys;
  // The moved item keeps its place in the list, between "a" and "b".
  for (auto& [k, v] : d) keys.push_back(k);
  EXPECT_EQ(keys, (std::vector<std::string>{"a", "", "b"}));
}

}  // namespace
}  // namespace wf
