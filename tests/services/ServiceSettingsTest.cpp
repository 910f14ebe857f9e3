// Service settings: the defaults file is checked field by field; stored values override it and
// bad stored values fall back to the default with one logged error.
#include <fstream>
#include <sstream>

#include "ServicesFixture.h"
#include "platform/services/ServiceSettings.h"

namespace wf::test {
namespace {

// The text is returned unparsed so that Check can be given either the shipped document or an
// altered one.
std::string ReadDefaults() {
  std::ifstream in(DefaultsFile());
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The shipped file with one piece of text replaced.
std::string Edited(const std::string& from, const std::string& to) {
  std::string doc = ReadDefaults();
  size_t at = doc.find(from);
  // A failed expectation does not stop the function. If the text is not found, the replace below
  // throws for the bad position, so an edit that changes nothing cannot pass unnoticed.
  EXPECT_NE(at, std::string::npos) << from;
  return doc.replace(at, from.size(), to);
}

TEST(ServiceSettings, ShippedDefaultsAreValid) {
  // Check returns its complaints as a list, and comparing with an empty one prints them if there
  // are any.
  EXPECT_EQ(ServiceSettings::Check(ReadDefaults(), "services.json"), std::vector<std::string>{});
  ServiceSettings s = ServiceSettings::Load(DefaultsFile());
  EXPECT_TRUE(ServiceSettings::IsValidSdkKey(s.SdkKey()));
  for (const std::string& unit : {s.InterstitialAdUnit(), s.RewardedAdUnit(), s.BannerAdUnit()})
    EXPECT_TRUE(ServiceSettings::IsValidAdUnit(unit)) << unit;
}

TEST(ServiceSettings, BadDefaultsNameTheField) {
  // The shipped settings are loaded to learn the current key and unit, so the edits below find
  // them whatever they are.
  ServiceSettings s = ServiceSettings::Load(DefaultsFile());
  // Each case pairs a broken document with part of the message it must cause. Misspelling fillRate
  // appears twice because it causes two errors, one unknown field and one missing field. The
  // edited key loses its first character and gains "!", so its length stays right and only the
  // character is wrong.
  struct Case {
    std::string doc;
    std::string expected;
  } cases[] = {
      {Edited("\"fillRate\": 0.9", "\"fillRate\": 1.5"), "field 'ads.fillRate' must be a number in [0, 1]"},
      {Edited("\"fillRate\": 0.9", "\"fillRate\": \"high\""), "field 'ads.fillRate' must be a number"},
      {Edited("\"fillRate\": 0.9", "\"fillRat\": 0.9"), "unknown field 'ads.fillRat'"},
      {Edited("\"fillRate\": 0.9", "\"fillRat\": 0.9"), "missing field 'ads.fillRate'"},
      {Edited(s.BannerAdUnit(), "xyz"), "field 'adUnits.banner' must be 16 hexadecimal digits"},
      {Edited(s.SdkKey(), s.SdkKey().substr(1) + "!"), "field 'sdkKey' must be 86 letters, digits or dashes"},
      {Edited("\"rewardAmount\": 1", "\"rewardAmount\": 1.5"), "field 'ads.rewardAmount' must be a whole number"},
      {"[1, 2]", "not a JSON object"},
      {"{\"sdkKey\": ", "not a JSON object"},
  };
  for (const Case& c : cases) {
    auto errors = ServiceSettings::Check(c.doc, "assets/services.json");
    bool found = false;
    for (auto& e : errors) {
      // Every message has to begin with the file name passed in, including those that are not the
      // one looked for.
      EXPECT_EQ(e.rfind("assets/services.json: ", 0), 0u) << e;
      // One document may give several errors, so the expected text may be in any of them.
      found = found || e.find(c.expected) != std::string::npos;
    }
    EXPECT_TRUE(found) << "expected '" << c.expected << "' among " << ::testing::PrintToString(errors);
  }
}

TEST(ServiceSettings, LoadThrowsOnAMissingFile) {
  EXPECT_THROW(ServiceSettings::Load("/nonexistent/services.json"), std::runtime_error);
}

TEST(ServiceSettings, StoredValuesOverrideAndBadOnesFallBack) {
  ServiceSettings s = ServiceSettings::Load(DefaultsFile());
  ServiceSettings::Values values;
  // The settings are given the map's address, so the loop below can change the map and have the
  // next read see it.
  s.SetOverrides(&values);
  // Both values are read while the map is still empty, so they are the file's own and serve as the
  // fallback to compare with.
  const double fileRate = s.Number("ads.fillRate");
  const std::string fileUnit = s.RewardedAdUnit();

  // Stored keys carry the prefix "services.", which the reading calls leave out. The accepted
  // rates 0.25, 1 and 0.5 all differ from the file's 0.9, so a changed result proves the stored
  // value was used. The refused 3.0 lies outside [0, 1].
  struct Case {
    std::string key;
    SettingsStore::Value value;
    bool accepted;
  } cases[] = {
      {"services.ads.fillRate", 0.25f, true},
      {"services.ads.fillRate", int32_t(1), true},
      {"services.ads.fillRate", std::string("0.5"), true},  // given as text on the command line
      {"services.ads.fillRate", 3.0f, false},
      {"services.ads.fillRate", std::string("lots"), false},
      {"services.adUnits.rewarded", std::string("0123456789ABCDEF"), true},
      {"services.adUnits.rewarded", std::string("0123"), false},
      {"services.adUnits.rewarded", int32_t(5), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key + " = " + ::testing::PrintToString(c.value));
    // Emptying the map leaves one stored value per case, so the error count can be traced to it.
    values.clear();
    values[c.key] = c.value;
    Log::ResetCounts();
    if (c.key == "services.ads.fillRate") {
      double v = s.Number("ads.fillRate");
      if (c.accepted)
        EXPECT_NE(v, fileRate);
      else
        EXPECT_EQ(v, fileRate);
    } else {
      std::string v = s.RewardedAdUnit();
      // The unit equals the file's exactly when the stored value is refused.
      EXPECT_EQ(v == fileUnit, !c.accepted);
    }
    EXPECT_EQ(Log::ErrorCount(), c.accepted ? 0 : 1);
    // Both settings are read again with the same stored value. The count must not move, so a bad
    // value read over and over cannot flood the log.
    s.Number("ads.fillRate");
    s.RewardedAdUnit();
    EXPECT_EQ(Log::ErrorCount(), c.accepted ? 0 : 1) << "a bad value is logged once";
  }
}

}  // namespace
}  // namespace wf::test
