#include "platform/render/PngWriter.h"

#include <cstddef>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace wf {

bool PngWriter::Write(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
                      std::string& error) {
  if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * height * 4) {
    error = "screenshot " + path + ": no image to write";
    return false;
  }
  // Screenshots are opaque: the alpha the scene left behind is not part of the picture.
  std::vector<uint8_t> opaque(rgba.begin(), rgba.begin() + static_cast<std::ptrdiff_t>(width) * height * 4);
  for (size_t i = 3; i < opaque.size(); i += 4) opaque[i] = 255;
  if (!stbi_write_png(path.c_str(), width, height, 4, opaque.data(), width * 4)) {
    error = "screenshot " + path + ": cannot write the file (does its folder exist and is it writable?)";
    return false;
  }
  return true;
}

}  // namespace wf
