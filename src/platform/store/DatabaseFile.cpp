/*
 * Tells callers why a path is no plain file, creates a missing one owner-only, and resolves folder
 * links ahead of a no-follow open.
 */
#include "platform/store/DatabaseFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace wf::DatabaseFile {

// Needs a mode from lstat, since stat follows links and would hide them.
const char* WhyNotAFile(mode_t mode) {
  if (S_ISLNK(mode)) return "it is a symbolic link, which is not followed";
  if (S_ISDIR(mode)) return "it is a folder, not a file";
  if (!S_ISREG(mode)) return "it is not a regular file";
  return nullptr;
}

bool Create(const std::string& path, std::string& why) {
  // O_EXCL makes any existing entry, even a dangling link, fail with EEXIST.
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    why = "cannot create it: ";
    why += std::strerror(errno);
    return false;
  }
  ::fchmod(fd, 0600);  // the umask only narrows; make the mode exact
  ::close(fd);
  return true;
}

// The last component stays unresolved, so a link there still reaches the open.
std::string RealFolder(const std::string& path) {
  size_t slash = path.rfind('/');
  std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  char* real = ::realpath(folder.c_str(), nullptr);
  if (!real) return path;
  std::string resolved = real;
  std::free(real);
  // Only the root already ends in a slash.
  if (resolved.back() != '/') resolved += '/';
  return resolved + (slash == std::string::npos ? path : path.substr(slash + 1));
}

}  // namespace wf::DatabaseFile
