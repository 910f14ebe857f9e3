// PointerRecorder: writes the pointer events the input layer applied, one JSON line each, by
// frame number, in the format scripts are read in, so that a session replays exactly. Owns the
// open file (0600: it is play data); each frame's lines are flushed at once so a crash keeps
// what was played. A failed write is logged once and remembered: the run then ends as a failure.
#pragma once
#include <cstdint>
#include <cstdio>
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
  // Some line could not be written (full disk, closed pipe); says why.
  bool failed() const { return !_failure.empty(); }
  const std::string& failure() const { return _failure; }

 private:
  struct CloseFile {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  PointerRecorder(std::string path, std::FILE* out);
  void Fail(int error);

  std::string _path;
  std::unique_ptr<std::FILE, CloseFile> _out;
  size_t _lines = 0;
  std::string _failure;
};

}  // namespace wf
