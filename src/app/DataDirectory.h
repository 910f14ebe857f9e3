// Where the game keeps its files: --data-dir, else the per-user data folder
// ($XDG_DATA_HOME/webfling, or ~/.local/share/webfling).
#pragma once
#include <string>

namespace wf {

std::string DefaultDataDirectory();
// Creates the folder (and parents) with owner-only access; false with a message on failure.
bool EnsureDirectory(const std::string& path, std::string& error);

}  // namespace wf
