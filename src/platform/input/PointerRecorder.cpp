#include "platform/input/PointerRecorder.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/input/ScriptedPointer.h"

namespace wf {

std::unique_ptr<PointerRecorder> PointerRecorder::Open(const std::string& path, std::string& error) {
  std::ofstream out(path, std::ios::out | std::ios::trunc);
  if (!out) {
    error = "cannot write the pointer recording " + path + ": " + std::strerror(errno);
    return nullptr;
  }
  return std::unique_ptr<PointerRecorder>(new PointerRecorder(path, std::move(out)));
}

PointerRecorder::PointerRecorder(std::string path, std::ofstream out)
    : _path(std::move(path)), _out(std::move(out)) {}

std::string PointerRecorder::FormatLine(uint64_t frame, const PointerEvent& e) {
  // Nine significant digits bring every float back bit for bit.
  char buf[160];
  std::snprintf(buf, sizeof buf, "{\"frame\":%llu,\"type\":\"%s\",\"x\":%.9g,\"y\":%.9g}",
                static_cast<unsigned long long>(frame), PointerActionName(e.action),
                static_cast<double>(e.x), static_cast<double>(e.y));
  return buf;
}

void PointerRecorder::Write(uint64_t frame, const PointerEvent& e) {
  _out << FormatLine(frame, e) << '\n';
  ++_lines;
}

void PointerRecorder::Flush() { _out.flush(); }

}  // namespace wf
