// Crash reports: one private JSON file per report in <data>/crashes, counted in the state dump,
// with a per-run cap on non-fatal files.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "ServicesFixture.h"
#include "platform/services/LocalCrashReporter.h"

namespace wf::test {
namespace {

// The paths are sorted because directory iteration has no fixed order, and the tests address
// reports by index. A missing directory makes the iterator throw, which fails the calling test.
std::vector<std::string> Reports(const std::string& dir) {
  std::vector<std::string> out;
  for (auto& e : std::filesystem::directory_iterator(dir)) out.push_back(e.path().string());
  std::sort(out.begin(), out.end());
  return out;
}

std::string Read(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class CrashReporterTest : public ServicesTest {};

TEST_F(CrashReporterTest, ReportsAreWrittenAsPrivateJsonFiles) {
  Services& s = Start(true, true);
  // The services run three frames before the first report, which is where the "frame": 3 checked
  // below comes from.
  Frames(3);
  s.crashReporter().RecordNonFatal("std::runtime_error", "Show Inste \"failed\"\nline 2",
                                   "InterstitialAdManager.ShowAd");
  s.crashReporter().RecordFatal("std::bad_alloc", "out of memory", "main");
  auto files = Reports(_dir.path() + "/crashes");
  ASSERT_EQ(files.size(), 2u);
  // Index 0 is the report recorded first, so the file names have to sort in the order the reports
  // were made.
  EXPECT_NE(files[0].find("nonfatal.json"), std::string::npos);
  EXPECT_NE(files[1].find("fatal.json"), std::string::npos);
  std::string first = Read(files[0]);
  EXPECT_NE(first.find("\"kind\": \"non-fatal\""), std::string::npos) << first;
  EXPECT_NE(first.find("\"type\": \"std::runtime_error\""), std::string::npos);
  // The message contains quotes and a line break, so the JSON must hold them as escapes. The
  // backslashes are doubled here to search for those escapes literally.
  EXPECT_NE(first.find("\"message\": \"Show Inste \\\"failed\\\"\\nline 2\""), std::string::npos) << first;
  EXPECT_NE(first.find("\"where\": \"InterstitialAdManager.ShowAd\""), std::string::npos);
  EXPECT_NE(first.find("\"frame\": 3"), std::string::npos);
  struct stat st {};
  ASSERT_EQ(::stat(files[0].c_str(), &st), 0);
  // Masking with 0777 drops the file-type bits and leaves the permissions: read and write for the
  // owner, nothing for group or others.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  std::string dump = s.DumpState();
  EXPECT_NE(dump.find("\"crashReports\":{\"fatal\":1,\"nonFatal\":1,\"written\":2}"), std::string::npos) << dump;
}

TEST_F(CrashReporterTest, PastTheCapReportsAreOnlyCounted) {
  Set("crashes.maxReportsPerRun", int32_t(3));
  Services& s = Start(true, true);
  // Ten non-fatal reports against a cap of three leave three files. The fatal report is still
  // written past the cap, giving four, while the counter goes on to ten.
  for (int i = 0; i < 10; ++i) s.crashReporter().RecordNonFatal("E", "again", "Update");
  s.crashReporter().RecordFatal("E", "last", "main");
  EXPECT_EQ(Reports(_dir.path() + "/crashes").size(), 4u) << "three non-fatal and the fatal one";
  EXPECT_EQ(s.localCrashReporter().nonFatalCount(), 10);
}

TEST_F(CrashReporterTest, WithoutADataDirectoryReportsAreCounted) {
  Services& s = Start();
  s.crashReporter().RecordNonFatal("E", "m", "w");
  EXPECT_EQ(s.localCrashReporter().nonFatalCount(), 1);
  // Counting does not depend on writing: with no directory the non-fatal count reaches 1 and the
  // written count stays at 0.
  EXPECT_EQ(s.localCrashReporter().writtenCount(), 0);
}

}  // namespace
}  // namespace wf::test
