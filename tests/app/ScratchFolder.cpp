/*
 * Makes a uniquely named folder under the system's temporary directory and deletes it with its
 * contents on destruction, so paths taken from the object are good only while it lives. CopyAssets
 * puts a copy of the assets there, which ReplaceOnce can alter through ReadAll and WriteAll while
 * the source folder stays as it was. Lines works on text alone and touches no file.
 */
#include "app/ScratchFolder.h"

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace fs = std::filesystem;

namespace wf::test {

ScratchFolder::ScratchFolder() {
  std::string pattern = (fs::temp_directory_path() / "wf-app-XXXXXX").string();
  // mkdtemp writes the chosen name over the X's in place, so pattern holds the real path
  // afterwards.
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a scratch folder");
  _path = pattern;
}

ScratchFolder::~ScratchFolder() {
  std::error_code ec;
  fs::remove_all(_path, ec);
}

std::string ScratchFolder::CopyAssets() const {
  std::string to = *this / "assets";
  fs::copy(WEBFLING_SOURCE_ASSETS, to, fs::copy_options::recursive);
  return to;
}

std::vector<std::string> ScratchFolder::List(const std::string& sub) const {
  std::vector<std::string> names;
  std::error_code ec;
  // A folder that cannot be opened sets ec instead of throwing, and the result is then empty.
  for (auto& e : fs::directory_iterator(sub.empty() ? _path : *this / sub, ec))
    names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

bool ReplaceOnce(const std::string& path, const std::string& from, const std::string& to) {
  std::string text = ReadAll(path);
  size_t at = text.find(from);
  // The second search starts one character on, so overlapping matches count too: "aa" in "aaa"
  // returns false and the file is not written.
  if (at == std::string::npos || text.find(from, at + 1) != std::string::npos) return false;
  text.replace(at, from.size(), to);
  WriteAll(path, text);
  return true;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    // Empty stretches between newlines are dropped: "a\n\nb" gives "a" and "b", so an index here
    // is not a line number of the text.
    if (end > pos) lines.push_back(text.substr(pos, end - pos));
    pos = end + 1;
  }
  return lines;
}

}  // namespace wf::test
