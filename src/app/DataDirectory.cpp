#include "app/DataDirectory.h"

#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>

namespace wf {

std::string DefaultDataDirectory() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/webfling";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/webfling";
  return "webfling-data";
}

bool EnsureDirectory(const std::string& path, std::string& error) {
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  if (ec || !std::filesystem::is_directory(path)) {
    error = "cannot create the data folder \"" + path + "\": " + (ec ? ec.message() : "not a folder");
    return false;
  }
  ::chmod(path.c_str(), 0700);
  return true;
}

}  // namespace wf
