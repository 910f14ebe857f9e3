/*
 * Reads big-endian header fields from a file's bytes.
 */
#include "app/PngFile.h"

#include "app/ScratchFolder.h"

namespace wf::test {

uint32_t BigEndian32(const std::string& bytes, size_t at) {
  uint32_t v = 0;
  // The cast stops a signed char from sign-extending: bytes 00 00 02 1C give 540.
  for (size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<uint8_t>(bytes[at + i]);
  return v;
}

std::pair<uint32_t, uint32_t> PngSize(const std::string& path) {
  std::string png = ReadAll(path);
  if (png.size() < 24 || png.substr(12, 4) != "IHDR") return {0, 0};
  return {BigEndian32(png, 16), BigEndian32(png, 20)};
}

}  // namespace wf::test
