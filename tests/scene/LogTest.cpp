// The engine log written from several threads at once (assets load on a worker at start): every
// line is counted and reaches the file whole.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/log/Log.h"

namespace wf {
namespace {

namespace fs = std::filesystem;

TEST(Log, LinesFromManyThreadsAreAllCountedAndWrittenWhole) {
  const fs::path dir = fs::temp_directory_path() / ("wf-log-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  ASSERT_TRUE(Log::OpenFile(dir.string()));
  Log::ResetCounts();
  constexpr int kThreads = 4, kLines = 400;
  const std::string tail(60, 'x');  // long enough for torn writes to show
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([t, &tail] {
      for (int i = 0; i < kLines; ++i) {
        Log::Error("thread " + std::to_string(t) + " " + tail);
        Log::Warning("thread " + std::to_string(t) + " " + tail);
        Log::Debug("below the level: counted nowhere, written nowhere");
      }
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(Log::ErrorCount(), kThreads * kLines);
  EXPECT_EQ(Log::WarningCount(), kThreads * kLines);
  Log::CloseFile();
  Log::ResetCounts();

  std::ifstream in(dir / "log.txt");
  int errors = 0, warnings = 0, other = 0;
  for (std::string line; std::getline(in, line);) {
    const bool whole = line.size() > tail.size() &&
                       line.compare(line.size() - tail.size(), tail.size(), tail) == 0;
    if (whole && line.rfind("[error] thread ", 0) == 0)
      ++errors;
    else if (whole && line.rfind("[warning] thread ", 0) == 0)
      ++warnings;
    else
      ++other;
  }
  EXPECT_EQ(errors, kThreads * kLines);
  EXPECT_EQ(warnings, kThreads * kLines);
  EXPECT_EQ(other, 0) << "torn or mixed lines";
  fs::remove_all(dir);
}

}  // namespace
}  // namespace wf
