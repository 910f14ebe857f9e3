// One template file (prefabs/): parsed, expanded against the shipped templates, built.
#include "TemplateFuzzing.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return wf::fuzz::CheckTemplate(data, size, "prefabs");
}
