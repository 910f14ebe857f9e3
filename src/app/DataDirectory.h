// Where the game keeps its files: --data-dir, else the per-user data folder
// ($XDG_DATA_HOME/webfling, or ~/.local/share/webfling).
#pragma once
#include <string>

namespace wf {

std::string DefaultDataDirectory();
// Creates the folder (and parents) when absent; a folder made here is owner-only (0700), an
// existing one keeps its mode (it may be shared, like /tmp). False with a message on failure.
bool EnsureDirectory(const std::string& path, std::string& error);
// Renames an existing folder to an unused "<path>.old-<UTC time>[-n]" beside it and returns the
// new name; "" when there was none, or with error set when it could not be moved.
std::string MoveDirectoryAside(const std::string& path, std::string& error);

}  // namespace wf
