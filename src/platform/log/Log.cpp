/*
 * Counts, filters and formats log lines, then copies them to stderr and, while one is open, to a
 * file. The level wrappers all go through Write, which shares one process-wide state with the
 * setters and counters. The mutex guards the file pointer and the output; level, echo and counts
 * are atomics, so they change without it.
 */
#include "platform/log/Log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <ctime>
#include <mutex>

namespace wf::Log {
namespace {
// Lines may come from a worker thread (assets load on one at start): the counts are atomic and
// each line is written whole under the lock.
struct State {
  std::mutex lock;
  std::FILE* file = nullptr;
  std::atomic<LogLevel> minLevel{LogLevel::Info};
  std::atomic<bool> echo{true};
  std::atomic<int> errors{0};
  std::atomic<int> warnings{0};
};
// Built on first use, so logging from another file's static initialiser already finds it
// constructed.
State& S() {
  static State s;
  return s;
}
const char* Tag(LogLevel level) {
  switch (level) {
    case LogLevel::Debug:
      return "debug";
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "?";
}
}  // namespace

void Write(LogLevel level, std::string_view line) {
  State& s = S();
  // Counting precedes the level test: with the minimum at Error, a warning is still counted though
  // not written.
  if (level == LogLevel::Error) ++s.errors;
  if (level == LogLevel::Warning) ++s.warnings;
  if (level < s.minLevel) return;
  std::lock_guard<std::mutex> hold(s.lock);
  if (s.echo) {
    // The explicit length is needed because a string_view need not end in a null.
    std::fprintf(stderr, "[%s] %.*s\n", Tag(level), static_cast<int>(line.size()), line.data());
  }
  if (s.file) {
    std::fprintf(s.file, "[%s] %.*s\n", Tag(level), static_cast<int>(line.size()), line.data());
    // Flushed per line so that a crash does not lose lines still in the stdio buffer.
    std::fflush(s.file);
  }
}

void Debug(std::string_view line) { Write(LogLevel::Debug, line); }
void Info(std::string_view line) { Write(LogLevel::Info, line); }
void Warning(std::string_view line) { Write(LogLevel::Warning, line); }
void Error(std::string_view line) { Write(LogLevel::Error, line); }

namespace {
// The caller holds the lock; it is not recursive, so OpenFile uses this rather than CloseFile.
void CloseFileLocked(State& s) {
  if (s.file) std::fclose(s.file);
  s.file = nullptr;
}
}  // namespace

void CloseFile() {
  State& s = S();
  std::lock_guard<std::mutex> hold(s.lock);
  CloseFileLocked(s);
}

bool OpenFile(const std::string& directory) {
  State& s = S();
  std::string path = directory + "/log.txt";
  std::lock_guard<std::mutex> hold(s.lock);
  CloseFileLocked(s);
  // Created private from the start: the log names the player's files and play.
  int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return false;
  struct stat st {};
  // The mode given to open applies only to a new file; an existing one at 0644 (0644 & 077 = 044)
  // is narrowed here.
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 077) != 0) ::fchmod(fd, 0600);
  s.file = ::fdopen(fd, "a");
  // A failed fdopen leaves the descriptor with us to close.
  if (!s.file) ::close(fd);
  return s.file != nullptr;
}
void SetMinLevel(LogLevel level) { S().minLevel = level; }
void SetEchoToStderr(bool on) { S().echo = on; }
int ErrorCount() { return S().errors; }
int WarningCount() { return S().warnings; }
void ResetCounts() {
  S().errors = 0;
  S().warnings = 0;
}

}  // namespace wf::Log
