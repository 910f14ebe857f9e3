// What the program tests read back from the PNG files it writes: the header's fields.
#pragma once
#include <cstdint>
#include <string>
#include <utility>

namespace wf::test {

// The big-endian 32-bit number at byte `at` of a file's bytes.
uint32_t BigEndian32(const std::string& bytes, size_t at);
// (width, height) of a PNG file, or (0, 0) when it has no header chunk first.
std::pair<uint32_t, uint32_t> PngSize(const std::string& path);

}  // namespace wf::test
