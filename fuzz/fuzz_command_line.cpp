// The command line: arguments separated by NUL bytes; any of them parses or names what is wrong.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/CommandLine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> args{"webfling"};
  std::string current;
  for (size_t i = 0; i < size && args.size() < 64; ++i) {
    if (data[i] == 0) {
      args.push_back(current);
      current.clear();
    } else {
      current += static_cast<char>(data[i]);
    }
  }
  if (!current.empty()) args.push_back(current);
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  wf::Options options;
  std::string error;
  bool ok = wf::ParseCommandLine(static_cast<int>(args.size()), argv.data(), options, error);
  if (!ok && error.empty()) __builtin_trap();  // refused without a word
  return 0;
}
