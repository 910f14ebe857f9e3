// ScriptedPointer: timed pointer events read from a JSON-lines file and fed into the input layer
// at their frame (by frame number) or time (real seconds since start). Lines are fed in file
// order; a line waits until its moment has come, and the lines after it wait with it.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/PointerEvent.h"
#include "platform/input/PointerSource.h"

namespace wf {

class ScriptedPointer final : public PointerSource {
 public:
  struct Entry {
    PointerEvent event;
    bool byFrame = false;
    uint64_t frame = 0;
    double time = 0;
    int line = 0;  // 1-based line in the file
  };

  // Reads a script; on any bad line returns null and fills errors with "<file>:<line>: <what>".
  static std::unique_ptr<ScriptedPointer> Load(const std::string& path, std::vector<std::string>& errors);
  // The same from text; fileName only names the source in messages.
  static std::unique_ptr<ScriptedPointer> Parse(std::string_view text, const std::string& fileName,
                                                std::vector<std::string>& errors);

  explicit ScriptedPointer(std::vector<Entry> entries) : _entries(std::move(entries)) {}

  void Poll(uint64_t frame, double time, PointerInput& input) override;

  const std::vector<Entry>& entries() const { return _entries; }
  // Every line has been fed.
  bool finished() const override { return _next >= _entries.size(); }
  // The largest frame number and time the script names (how long a replay has to run).
  uint64_t lastFrame() const;
  double lastTime() const;

 private:
  std::vector<Entry> _entries;
  size_t _next = 0;
};

// "down", "move", "up".
const char* PointerActionName(PointerAction a);

}  // namespace wf
