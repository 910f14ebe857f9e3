// Analytics events, user properties and ad-revenue records: order, types, checks, persistence
// in services.db, and recovery from a corrupt file.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include "ServicesFixture.h"
#include "platform/services/LocalAnalytics.h"
#include "platform/services/LocalAttribution.h"
#include "platform/services/ServicesDatabase.h"

namespace wf::test {
namespace {

using Params = std::vector<AnalyticsParam>;

// The tests write through the service interfaces, run a frame, then read the rows back through the
// database. Runs are kept apart by run id, while user properties carry over from one run to the
// next.
class RecordsTest : public ServicesTest {};

TEST_F(RecordsTest, EventParametersKeepTheirOrderAndTypesAcrossRuns) {
  // The values cover the stored kinds: small integers, one beyond 32 bits (2^40 = 1099511627776),
  // doubles and text. The fractions 0.5 and 0.125 are exact in binary.
  const Params tap = {{"Stage", 3},
                      {"location", 0},
                      {"is_thread", 1},
                      {"X_coordinate", 0.5},
                      {"Y_coordinate", 0.125},
                      {"CanWatch", "True"},
                      {"big", int64_t(1) << 40},
                      {"whole", 2.0}};  // a double that looks whole stays a double
  int64_t run = 0;
  {
    Services& s = Start(true, /*persistent=*/true);
    ASSERT_TRUE(s.analytics().LogEvent("Tap_Count", tap));
    ASSERT_TRUE(s.analytics().LogEvent("Stage_Start", {{"Stage", 1}}));
    Frames(1);
    // The id is copied out because the services it comes from are destroyed before the rows are
    // read.
    run = s.database().runId();
  }
  // Destroying the world ends the first run and its services before the same file is opened again
  // below.
  _world.reset();
  // Opening the database begins a run of its own, so the earlier events must be asked for by the
  // saved id.
  ServicesDatabase db(_dir.path());
  EXPECT_NE(db.runId(), run) << "a new run";
  auto events = db.ReadEvents(run);
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].name, "Tap_Count");
  EXPECT_EQ(events[0].params, tap);
  EXPECT_EQ(events[1].name, "Stage_Start");
  // The plain literal 1 is held as a 64-bit integer and must come back as that type, not as a
  // double.
  EXPECT_TRUE(std::holds_alternative<int64_t>(events[1].params[0].value));
}

TEST_F(RecordsTest, BadEventsAreRejectedWithAnErrorAndNotStored) {
  Services& s = Start();
  // Each case breaks one rule: an empty name, a leading digit, a space in the name, a repeated
  // parameter, a space in a parameter name, a value that is not a number, and a text of 101
  // characters.
  struct Case {
    std::string name;
    Params params;
  } cases[] = {
      {"", {}},
      {"1stage", {}},
      {"Stage Start", {}},
      {"Stage_Start", {{"Stage", 1}, {"Stage", 2}}},
      {"Stage_Start", {{"bad name", 1}}},
      {"Stage_Start", {{"x", std::numeric_limits<double>::quiet_NaN()}}},
      {"Stage_Start", {{"t", std::string(101, 'a')}}},
  };
  for (const Case& c : cases) {
    // Resetting for each case ties exactly one error to each refused event, so one case cannot
    // hide another's missing or doubled message.
    Log::ResetCounts();
    EXPECT_FALSE(s.analytics().LogEvent(c.name, c.params)) << c.name;
    EXPECT_EQ(Log::ErrorCount(), 1);
  }
  EXPECT_TRUE(s.localAnalytics().eventsThisRun().empty());
  EXPECT_TRUE(s.database().ReadEvents(s.database().runId()).empty());
}

TEST_F(RecordsTest, UserPropertiesPersistAndTheLatestValueWins) {
  {
    Services& s = Start(true, true);
    s.analytics().SetUserProperty("Change_Background", "1");
    s.analytics().SetUserProperty("Aim_ON", "0");
    s.analytics().SetUserProperty("Change_Background", "2");
    Frames(1);
  }
  Services& s = Start(true, true);
  auto props = s.localAnalytics().userProperties();
  // The map is sorted by name, so the order of writing does not matter. Comparing it whole also
  // shows that the replaced value "1" is gone.
  EXPECT_EQ(props, (std::map<std::string, std::string>{{"Aim_ON", "0"}, {"Change_Background", "2"}}));
}

TEST_F(RecordsTest, RevenueRecordsAreStoredAndCheckedBeforehand) {
  Services& s = Start(true, true);
  AdRevenueRecord good{s.attribution().MediationSource(), 0.0125, "USD", "webfling-local", "1da5129e9dc0dfb3", ""};
  EXPECT_TRUE(s.attribution().TrackAdRevenue(good));
  // Each bad record is a copy of the good one with a single field changed, so its refusal can only
  // come from that field: a lower-case currency here, a negative revenue next.
  AdRevenueRecord badCurrency = good;
  badCurrency.currency = "usd";
  AdRevenueRecord negative = good;
  negative.revenue = -1;
  Log::ResetCounts();
  EXPECT_FALSE(s.attribution().TrackAdRevenue(badCurrency));
  EXPECT_FALSE(s.attribution().TrackAdRevenue(negative));
  EXPECT_EQ(Log::ErrorCount(), 2);
  Frames(1);
  // Just the good record is found, so the two refused ones left no row behind.
  EXPECT_EQ(s.database().ReadRevenue(s.database().runId()), std::vector<AdRevenueRecord>{good});
}

TEST_F(RecordsTest, ValuesNeverBecomeSql) {
  Services& s = Start(true, true);
  // Pasted into a statement, this text would close the quoted value and drop the events table. It
  // has to be stored and returned as ordinary text.
  const std::string hostile = "x'); DROP TABLE events; --";
  ASSERT_TRUE(s.analytics().SetUserProperty("Note", hostile));
  // Event texts of 101 characters are refused, so the value is held to 100. This one has 26
  // characters and is passed whole.
  ASSERT_TRUE(s.analytics().LogEvent("Stage_Start", {{"Stage", hostile.substr(0, 100)}}));
  Frames(1);
  EXPECT_EQ(s.database().ReadUserProperties().at("Note"), hostile);
  EXPECT_EQ(s.database().ReadEvents(s.database().runId()).size(), 1u);
}

// Binary mode keeps the bytes as they are, which the before-and-after comparison of database files
// depends on.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST_F(RecordsTest, ACorruptDatabaseIsMovedAsideAndKept) {
  const std::string path = _dir.path() + "/services.db";
  // Not a database at all; and a real one cut short, as a full disk might leave it.
  for (bool truncated : {false, true}) {
    SCOPED_TRACE(truncated ? "truncated" : "garbage");
    // Removing the whole folder also clears the file moved aside in the previous pass, so the
    // passes cannot affect each other.
    std::filesystem::remove_all(_dir.path());
    std::filesystem::create_directories(_dir.path());
    if (truncated) {
      {
        ServicesDatabase db(_dir.path());
        // Two hundred values of 50 characters are 10,000 bytes before any overhead, which makes
        // the file longer than the 6000 bytes it is cut to.
        for (int i = 0; i < 200; ++i)
          db.SetUserProperty(std::to_string(i).insert(0, 1, 'p'), std::string(50, 'v'));
        db.Commit();
      }
      // The inner block has closed the database by now. SQLite pages are powers of two from 512
      // bytes up, so 6000 also ends in the middle of a page.
      std::filesystem::resize_file(path, 6000);
    } else {
      std::ofstream(path) << "this is not a database, but it is somebody's file\n";
    }
    // The bytes are taken before the services open the file, because opening is what moves it
    // aside.
    const std::string before = ReadAll(path);
    Log::ResetCounts();
    Services& s = Start(true, true);
    EXPECT_GE(Log::ErrorCount(), 1);
    const std::string aside = s.database().recoveredFrom();
    ASSERT_FALSE(aside.empty());
    // Searching backwards from position 0 is a test for a prefix: the new name must be the old
    // path, a dot and something more.
    EXPECT_EQ(aside.rfind(path + ".", 0), 0u) << "beside it: " << aside;
    EXPECT_EQ(ReadAll(aside), before) << "the old bytes are kept as they were";
    // The new database works and is private.
    ASSERT_TRUE(s.analytics().LogEvent("Stage_Start", {{"Stage", 1}}));
    Frames(1);
    EXPECT_EQ(s.database().ReadEvents(s.database().runId()).size(), 1u);
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_NE(s.DumpState().find("databaseMovedAsideTo"), std::string::npos);
    // The services must let go of the database before the next pass deletes its folder.
    _world.reset();
  }
}

}  // namespace
}  // namespace wf::test
