/*
 * Writes applied pointer events to a file as JSON lines. Open is the only way to get a recorder,
 * so each one holds an open stream; Write buffers lines and Flush pushes them out. Both report
 * errors through Fail, which keeps the first.
 */
#include "platform/input/PointerRecorder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/input/ScriptedPointer.h"
#include "platform/log/Log.h"

namespace wf {

std::unique_ptr<PointerRecorder> PointerRecorder::Open(const std::string& path, std::string& error) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  std::FILE* out = fd < 0 ? nullptr : ::fdopen(fd, "w");
  if (!out) {
    error = "cannot write the pointer recording " + path + ": " + std::strerror(errno);
    // Reached with a valid fd only when fdopen failed; once fdopen succeeds the stream owns the
    // descriptor and fclose closes it.
    if (fd >= 0) ::close(fd);
    return nullptr;
  }
  // An existing file keeps its old mode through O_TRUNC; only a plain file is ours to narrow.
  struct stat st {};
  // The mask picks out group and other bits: 0644 & 077 is 044, so that file is narrowed to 0600.
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 077) != 0) ::fchmod(fd, 0600);
  return std::unique_ptr<PointerRecorder>(new PointerRecorder(path, out));
}

PointerRecorder::PointerRecorder(std::string path, std::FILE* out) : _path(std::move(path)), _out(out) {}

std::string PointerRecorder::FormatLine(uint64_t frame, const PointerEvent& e) {
  // Nine significant digits bring every float back bit for bit.
  char buf[160];
  std::snprintf(buf, sizeof buf, "{\"frame\":%llu,\"type\":\"%s\",\"x\":%.9g,\"y\":%.9g}",
                static_cast<unsigned long long>(frame), PointerActionName(e.action), static_cast<double>(e.x),
                static_cast<double>(e.y));
  return buf;
}

void PointerRecorder::Fail(int error) {
  // Later errors are dropped, so a full disk gives one log line and not one per event.
  if (failed()) return;
  _failure = "cannot write the pointer recording " + _path + ": " + std::strerror(error);
  Log::Error(_failure);
}

void PointerRecorder::Write(uint64_t frame, const PointerEvent& e) {
  std::string line = FormatLine(frame, e);
  line += '\n';
  if (std::fwrite(line.data(), 1, line.size(), _out.get()) != line.size()) Fail(errno);
  ++_lines;
}

void PointerRecorder::Flush() {
  // fwrite may only fill the buffer, so a write error can first show up here.
  if (std::fflush(_out.get()) != 0) Fail(errno);
}

}  // namespace wf
