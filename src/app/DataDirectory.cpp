/*
 * Chooses, creates and sets aside the data folder without keeping any state, reporting failures
 * through the caller's error string.
 */
#include "app/DataDirectory.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>

namespace wf {

namespace fs = std::filesystem;

std::string DefaultDataDirectory() {
  // A variable set to empty counts as unset; with neither set, the folder is relative to the
  // working directory.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/webfling";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/webfling";
  return "webfling-data";
}

bool EnsureDirectory(const std::string& path, std::string& error) {
  std::error_code ec;
  if (!fs::is_directory(path, ec)) {
    fs::path parent = fs::path(path).lexically_normal().parent_path();
    if (!parent.empty()) fs::create_directories(parent, ec);
    // mkdir sets the mode at creation, so the folder is never open to others in between. EEXIST is
    // let through because the is_directory test below decides whether what exists will do.
    if (::mkdir(path.c_str(), 0700) == 0) {
      ::chmod(path.c_str(), 0700);  // the umask only narrows; make the mode exact
    } else if (errno != EEXIST) {
      ec = std::error_code(errno, std::generic_category());
    }
  }
  if (!fs::is_directory(path)) {
    error = "cannot create the data folder \"" + path + "\": " + (ec ? ec.message() : "not a folder");
    return false;
  }
  return true;
}

std::string MoveDirectoryAside(const std::string& path, std::string& error) {
  std::error_code ec;
  // symlink_status does not follow links, so a dangling link also counts as present and is moved.
  if (!fs::exists(fs::symlink_status(path, ec))) return "";
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  ::gmtime_r(&now, &tm);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
  // With its slash left on, "data/" would give "data/.old-...", a name inside the folder being
  // moved.
  std::string trimmed = path;
  while (trimmed.size() > 1 && trimmed.back() == '/') trimmed.pop_back();
  std::string base = trimmed + ".old-" + stamp;
  // A second move within the same second gets "-1", and so on up to "-999".
  for (int n = 0; n < 1000; ++n) {
    std::string target = n == 0 ? base : base + "-" + std::to_string(n);
    if (fs::exists(fs::symlink_status(target, ec))) continue;
    if (std::rename(trimmed.c_str(), target.c_str()) != 0) {
      error = "cannot move the data folder \"" + path + "\" aside to \"" + target + "\": " + std::strerror(errno);
      return "";
    }
    return target;
  }
  error = "cannot move the data folder \"" + path + "\" aside: no free name beside it";
  return "";
}

}  // namespace wf
