// PointerRecorder: writes the pointer events the input layer applied, one JSON line each, by
// frame number, in the format scripts are read in, so that a session replays exactly. Owns the
// open file; each frame's lines are flushed at once so a crash keeps what was played.
#pragma once
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>

#include "platform/input/PointerEvent.h"

namespace wf {

class PointerRecorder {
 public:
  // Creates (truncates) the file; null and a message naming the path when it cannot be opened.
  static std::unique_ptr<PointerRecorder> Open(const std::string& path, std::string& error);

  // One line: {"frame":N,"type":"down","x":X,"y":Y}.
  static std::string FormatLine(uint64_t frame, const PointerEvent& e);

  void Write(uint64_t frame, const PointerEvent& e);
  void Flush();
  const std::string& path() const { return _path; }
  size_t lineCount() const { return _lines; }

 private:
  PointerRecorder(std::string path, std::ofstream out);
  std::string _path;
  std::ofstream _out;
  size_t _lines = 0;
};

}  // namespace wf
