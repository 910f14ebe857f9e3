// AppProcess: runs the built webfling program as a child process with a clean environment
// (no display, silent audio, HOME in a scratch folder), captures stdout and stderr, and kills it
// when it overruns its time limit.
#pragma once
#include <map>
#include <string>
#include <vector>

namespace wf::test {

struct AppResult {
  int status = -1;        // exit status; 128 + signal when killed
  bool timedOut = false;  // killed after the limit
  std::string out;
  std::string err;
};

class AppProcess {
 public:
  static constexpr int DEFAULT_TIMEOUT_SECONDS = 120;

  // The path of the webfling binary under test.
  static const char* Binary();

  // Extra environment entries for the child (override the clean base).
  AppProcess& SetEnv(const std::string& key, const std::string& value);
  AppProcess& SetTimeout(int seconds);
  // Kills the child with SIGKILL this long after its start (reported as timedOut).
  AppProcess& SetKillAfterMilliseconds(int milliseconds);

  AppResult Run(const std::vector<std::string>& args) const;

 private:
  std::map<std::string, std::string> _env;
  int _timeoutMilliseconds = DEFAULT_TIMEOUT_SECONDS * 1000;
};

// "webfling a b c" for failure messages.
std::string Describe(const std::vector<std::string>& args, const AppResult& r);

}  // namespace wf::test
