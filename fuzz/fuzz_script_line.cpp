// A pointer script (--script): any text either loads or gives errors naming file and line.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/input/PointerInput.h"
#include "platform/input/ScriptedPointer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> errors;
  auto script = wf::ScriptedPointer::Parse(std::string_view(reinterpret_cast<const char*>(data), size),
                                           "fuzz.jsonl", errors);
  if (!script) {
    if (errors.empty()) __builtin_trap();  // refused without a word
    return 0;
  }
  // A script that loads replays: feed it through the input layer for the frames it names.
  wf::PointerInput input;
  auto& source = input.AddSource(std::move(script));
  uint64_t frames = std::min<uint64_t>(source.lastFrame() + 2, 2000);
  for (uint64_t f = 0; f < frames; ++f) input.Sample(f, static_cast<double>(f) / 60.0);
  return 0;
}
