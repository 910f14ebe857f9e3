#include "platform/log/Log.h"

#include <cstdio>
#include <ctime>
#include <fstream>
#include <sys/stat.h>

namespace wf::Log {
namespace {
struct State {
  std::ofstream file;
  LogLevel minLevel = LogLevel::Info;
  bool echo = true;
  int errors = 0;
  int warnings = 0;
};
State& S() {
  static State s;
  return s;
}
const char* Tag(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}
}  // namespace

void Write(LogLevel level, std::string_view line) {
  State& s = S();
  if (level == LogLevel::Error) ++s.errors;
  if (level == LogLevel::Warning) ++s.warnings;
  if (level < s.minLevel) return;
  if (s.echo) {
    std::fprintf(stderr, "[%s] %.*s\n", Tag(level), static_cast<int>(line.size()), line.data());
  }
  if (s.file.is_open()) {
    s.file << '[' << Tag(level) << "] " << line << '\n';
    s.file.flush();
  }
}

void Debug(std::string_view line) { Write(LogLevel::Debug, line); }
void Info(std::string_view line) { Write(LogLevel::Info, line); }
void Warning(std::string_view line) { Write(LogLevel::Warning, line); }
void Error(std::string_view line) { Write(LogLevel::Error, line); }

bool OpenFile(const std::string& directory) {
  State& s = S();
  std::string path = directory + "/log.txt";
  s.file.close();
  s.file.open(path, std::ios::app);
  if (!s.file.is_open()) return false;
  ::chmod(path.c_str(), 0600);
  return true;
}

void CloseFile() { S().file.close(); }
void SetMinLevel(LogLevel level) { S().minLevel = level; }
void SetEchoToStderr(bool on) { S().echo = on; }
int ErrorCount() { return S().errors; }
int WarningCount() { return S().warnings; }
void ResetCounts() {
  S().errors = 0;
  S().warnings = 0;
}

}  // namespace wf::Log
