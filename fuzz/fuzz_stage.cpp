// One stage file (stages/): as a template, and its root must hold the stage component.
#include "TemplateFuzzing.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return wf::fuzz::CheckTemplate(data, size, "stages");
}
