/*
 * Launches the binary with fork and execve and gathers its result through two pipes. Run prepares
 * the environment and arguments first, then polls both pipes until each reaches end of file or the
 * deadline passes, and finally reaps the child to get its status. The setters only store values
 * for later Run calls, which leave the object unchanged. If a pipe or the fork fails, the result
 * keeps its default status of -1.
 */
#include "app/AppProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>

extern char** environ;

namespace wf::test {

namespace {
// Variables that would let the child find a display, a sound card or the real data folder.
bool Inherited(const std::string& entry) {
  // The trailing '=' makes the prefix test match whole names: "HOME=" drops HOME but keeps a
  // variable such as HOMEPAGE.
  static const char* const dropped[] = {
      "DISPLAY=", "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER=", "SDL_AUDIODRIVER=", "XDG_DATA_HOME=", "HOME="};
  for (const char* d : dropped)
    if (entry.rfind(d, 0) == 0) return false;
  return true;
}

// Does one read per call, so neither stream can hold up the other. End of file or a real error
// closes fd and sets it to -1, which is how the loop in Run knows the stream is finished; an
// interrupted read leaves it open.
void Drain(int& fd, std::string& into) {
  char buffer[4096];
  ssize_t n = ::read(fd, buffer, sizeof buffer);
  if (n > 0) {
    into.append(buffer, static_cast<size_t>(n));
  } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
    ::close(fd);
    fd = -1;
  }
}
}  // namespace

const char* AppProcess::Binary() { return WEBFLING_BINARY; }

AppProcess& AppProcess::SetEnv(const std::string& key, const std::string& value) {
  _env[key] = value;
  return *this;
}

AppProcess& AppProcess::SetTimeout(int seconds) {
  _timeoutMilliseconds = seconds * 1000;
  return *this;
}

AppProcess& AppProcess::SetKillAfterMilliseconds(int milliseconds) {
  // Shares its field with SetTimeout, so whichever is called last wins.
  _timeoutMilliseconds = milliseconds;
  return *this;
}

AppResult AppProcess::Run(const std::vector<std::string>& args) const {
  // Built before the fork: the child only calls async-signal-safe functions.
  std::vector<std::string> envText;
  for (char** e = environ; *e; ++e)
    if (Inherited(*e)) envText.emplace_back(*e);
  std::map<std::string, std::string> env = {{"SDL_AUDIODRIVER", "dummy"},
                                            {"HOME", std::filesystem::temp_directory_path().string()}};
  // Applied after the defaults, so SetEnv("HOME", ...) replaces the temp folder.
  for (auto& [k, v] : _env) env[k] = v;
  for (auto& [k, v] : env) envText.push_back(k + "=" + v);
  // These pointers reach into the strings of envText, which must not grow or change from here on.
  std::vector<char*> envp;
  for (auto& s : envText) envp.push_back(s.data());
  envp.push_back(nullptr);

  std::vector<std::string> argText = {Binary()};
  argText.insert(argText.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& s : argText) argv.push_back(s.data());
  argv.push_back(nullptr);

  AppResult result;
  int outPipe[2], errPipe[2];
  // Close-on-exec removes the original pipe ends from the new program; the copies made by dup2 do
  // not inherit the flag and survive.
  if (::pipe2(outPipe, O_CLOEXEC) != 0) return result;
  if (::pipe2(errPipe, O_CLOEXEC) != 0) {
    ::close(outPipe[0]);
    ::close(outPipe[1]);
    return result;
  }
  pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(outPipe[1], STDOUT_FILENO);
    ::dup2(errPipe[1], STDERR_FILENO);
    // With an empty stdin the child cannot wait for terminal input.
    int devNull = ::open("/dev/null", O_RDONLY);
    if (devNull >= 0) ::dup2(devNull, STDIN_FILENO);
    ::setpgid(0, 0);  // its own group, so a timeout kill reaches anything it started
    ::execve(argv[0], argv.data(), envp.data());
    ::_exit(127);
  }
  ::close(outPipe[1]);
  ::close(errPipe[1]);
  if (pid < 0) {
    ::close(outPipe[0]);
    ::close(errPipe[0]);
    return result;
  }

  int outFd = outPipe[0], errFd = errPipe[0];
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(_timeoutMilliseconds);
  // End of file comes only when every write end is closed, which is why the parent has just closed
  // its own.
  while (outFd >= 0 || errFd >= 0) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      // The second kill covers a child that has not yet made its own group.
      result.timedOut = true;
      ::kill(-pid, SIGKILL);
      ::kill(pid, SIGKILL);
      break;
    }
    // poll ignores negative descriptors, so a finished stream can keep its slot.
    pollfd fds[2] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
    int ready = ::poll(fds, 2, static_cast<int>(left.count()));
    if (ready < 0 && errno != EINTR) break;
    // After a timeout or a signal, the top of the loop works out the remaining time again.
    if (ready <= 0) continue;
    // A hang-up can arrive without POLLIN, and reading is what detects the end of file.
    if (outFd >= 0 && (fds[0].revents & (POLLIN | POLLHUP | POLLERR))) Drain(outFd, result.out);
    if (errFd >= 0 && (fds[1].revents & (POLLIN | POLLHUP | POLLERR))) Drain(errFd, result.err);
  }
  if (outFd >= 0) ::close(outFd);
  if (errFd >= 0) ::close(errFd);

  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // A child killed by SIGKILL (9) gives 137; a failed execve gives 127.
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
}

std::string Describe(const std::vector<std::string>& args, const AppResult& r) {
  std::string text = "webfling";
  for (auto& a : args) text += " " + a;
  text += "\n  exit " + std::to_string(r.status) + (r.timedOut ? " (timed out)" : "");
  text += "\n  stderr: " + r.err;
  // Output of 2000 bytes or more, such as a long state dump, is left out to keep the message
  // readable.
  if (r.out.size() < 2000) text += "\n  stdout: " + r.out;
  return text;
}

}  // namespace wf::test
