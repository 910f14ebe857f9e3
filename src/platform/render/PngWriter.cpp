/*
 * Forces a copy of the image opaque and streams it as a PNG into a file that only its owner can
 * read. The file is opened as a descriptor to control its mode and flags, then wrapped in a stdio
 * stream that the encoder's callback fills. Success needs the encoder, the stream's error flag and
 * the final close to agree.
 */
#include "platform/render/PngWriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>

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
  // A screenshot shows play: private like the rest of the player's files.
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  std::FILE* out = fd < 0 ? nullptr : ::fdopen(fd, "wb");
  if (!out) {
    error = "screenshot " + path + ": cannot write the file: " + std::strerror(errno);
    // fdopen takes over the descriptor only when it succeeds. The message is built first because
    // close may change errno.
    if (fd >= 0) ::close(fd);
    return false;
  }
  struct stat st {};
  // The mode given to open applies only to a file it creates. An existing 0644 file keeps its bits
  // (0644 & 077 = 044), so it is narrowed here; devices and pipes are left alone.
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 077) != 0) ::fchmod(fd, 0600);
  auto put = [](void* file, void* data, int size) {
    std::fwrite(data, 1, static_cast<size_t>(size), static_cast<std::FILE*>(file));
  };
  int encoded = stbi_write_png_to_func(put, out, width, height, 4, opaque.data(), width * 4);
  bool written = std::ferror(out) == 0;
  int e = errno;
  // Closing flushes the last buffered bytes, so a full disk may show up only here. An earlier
  // write error keeps its own errno.
  if (std::fclose(out) != 0 && written) {
    written = false;
    e = errno;
  }
  if (!encoded || !written) {
    error = "screenshot " + path + ": cannot write the file: " + std::strerror(e);
    return false;
  }
  return true;
}

}  // namespace wf
