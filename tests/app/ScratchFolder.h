// ScratchFolder: a temporary folder for one test (its data folder, scripts, a copy of the
// assets), removed with everything in it when the test ends. Also whole-file reads and writes.
#pragma once
#include <string>
#include <vector>

namespace wf::test {

class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::string& path() const { return _path; }
  std::string operator/(const std::string& name) const { return _path + "/" + name; }

  // Copies the shipped assets folder to <folder>/assets and returns that path.
  std::string CopyAssets() const;
  // Names of the entries of a sub-folder ("" for the folder itself), sorted.
  std::vector<std::string> List(const std::string& sub = "") const;

 private:
  std::string _path;
};

std::string ReadAll(const std::string& path);
void WriteAll(const std::string& path, const std::string& bytes);
// Replaces the one occurrence of from in the file; false when it does not occur exactly once.
bool ReplaceOnce(const std::string& path, const std::string& from, const std::string& to);
// The non-empty lines of a text.
std::vector<std::string> Lines(const std::string& text);

}  // namespace wf::test
