// DatabaseFile: the file steps both of the game's databases take before SQLite opens them: what
// stands at the path (only a plain file will do; a link is not followed), creating it 0600 when
// absent, and the path with its folder resolved, so that SQLite may be told to follow no link.
#pragma once
#include <sys/types.h>

#include <string>

namespace wf::DatabaseFile {

// Why what lstat saw at the path cannot be used as the file; null for a plain file.
const char* WhyNotAFile(mode_t mode);
// Creates the absent file with mode 0600 exactly; false with why.
bool Create(const std::string& path, std::string& why);
// path with its folder resolved to the real one (links and all); path itself when that fails.
std::string RealFolder(const std::string& path);

}  // namespace wf::DatabaseFile
