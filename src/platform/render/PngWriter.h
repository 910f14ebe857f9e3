// PngWriter: writes RGBA pixels (top row first) to a PNG file.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace wf {

class PngWriter {
 public:
  // False with a message naming the file when it cannot be written.
  static bool Write(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
                    std::string& error);
};

}  // namespace wf
