/*
 * Turns error reports into JSON files and keeps counts of what was reported and what was written.
 * Both public record methods go through Record(), which counts first, then decides whether a file
 * is due, builds the report and hands it to WriteFile() under a temporary name. An empty
 * _directory is the sign that reports are only counted.
 */
#include "platform/services/LocalCrashReporter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "platform/log/Log.h"

namespace wf {
namespace {

constexpr size_t MAX_MESSAGE = 4096;

// Returns true only when all bytes were written and the close succeeded; on false a partial file
// may remain, which the caller removes.
bool WriteFile(const std::string& path, const std::string& text) {
  // The mode given to open() applies only to a newly created file and is narrowed by the umask, so
  // it is set again on the descriptor.
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  ::fchmod(fd, 0600);
  const char* p = text.data();
  size_t left = text.size();
  // write() may take fewer bytes than asked, so the loop moves on by what was really written.
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n <= 0) {
      ::close(fd);
      return false;
    }
    p += n;
    left -= size_t(n);
  }
  // A fatal report is read after the process died: make it reach the disk.
  ::fsync(fd);
  return ::close(fd) == 0;
}

}  // namespace

LocalCrashReporter::LocalCrashReporter(const std::string& dataDirectory, int maxReportsPerRun)
    : _maxReports(maxReportsPerRun) {
  if (dataDirectory.empty()) return;
  _directory = dataDirectory + "/crashes";
  std::error_code ec;
  std::filesystem::create_directories(_directory, ec);
  if (ec) {
    Log::Error("crash reporter: cannot create " + _directory + " (" + ec.message() +
               "); reports are counted only");
    // A half-usable path must not remain, since Record() tests only whether this string is empty.
    _directory.clear();
    return;
  }
  ::chmod(_directory.c_str(), 0700);
}

void LocalCrashReporter::RecordNonFatal(const std::string& type, const std::string& message,
                                        const std::string& where) {
  Record(false, type, message, where);
}

void LocalCrashReporter::RecordFatal(const std::string& type, const std::string& message,
                                     const std::string& where) {
  Record(true, type, message, where);
}

void LocalCrashReporter::Record(bool fatal, const std::string& type, const std::string& message,
                                const std::string& where) {
  int& count = fatal ? _fatal : _nonFatal;
  // Counting comes before the cap test: with a cap of 2, a third non-fatal report raises _nonFatal
  // to 3 while _written stays 2.
  ++count;
  // Fatal reports are never dropped: there is at most one per process.
  if (_directory.empty() || (!fatal && _written >= _maxReports)) return;

  using namespace std::chrono;
  auto now = system_clock::now();
  std::time_t t = system_clock::to_time_t(now);
  std::tm tm{};
  // UTC is needed because the ISO text below ends in Z.
  gmtime_r(&t, &tm);
  char stamp[32], iso[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
  std::strftime(iso, sizeof iso, "%Y-%m-%dT%H:%M:%SZ", &tm);

  // The message is cut by bytes, which may split a multi-byte character; the replacing error
  // handler in dump() copes with the broken tail.
  nlohmann::json report = {
      {"kind", fatal ? "fatal" : "non-fatal"},
      {"type", type},
      {"message", message.size() > MAX_MESSAGE ? message.substr(0, MAX_MESSAGE) : message},
      {"where", where},
      {"frame", _frame},
      {"time", iso},
      {"pid", int64_t(::getpid())},
  };
  // The name is ours alone (time, process, sequence): nothing from the report reaches the path.
  char name[96];
  // The sequence number separates reports made within one second. It is _written + 1, so the first
  // file gets 0001 and a failed write leaves its number for the next report.
  std::snprintf(name, sizeof name, "%s-%d-%04d-%s.json", stamp, int(::getpid()), _written + 1,
                fatal ? "fatal" : "nonfatal");
  std::string path = _directory + "/" + name;
  std::string temp = path + ".tmp";
  // Invalid UTF-8 in a message is replaced, not thrown on.
  std::string text = report.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  // The rename runs only after a complete write; if either step fails, the temporary file is
  // removed and _written does not move.
  if (!WriteFile(temp, text) || std::rename(temp.c_str(), path.c_str()) != 0) {
    std::remove(temp.c_str());
    Log::Error("crash reporter: cannot write " + path);
    return;
  }
  ++_written;
}

}  // namespace wf
