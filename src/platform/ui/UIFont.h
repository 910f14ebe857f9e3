// UIFont: the UI's typeface, DejaVu Sans from its standard install path, loaded into the current
// ImGui context's font atlas as the default font. The renderer calls LoadDefault once after
// making the context and before building the font texture. The built atlas is kept in the
// user's cache folder (~/.cache/webfling) and used again while the font file and sizes match.
#pragma once
#include <string>

namespace wf {

class UIFont {
 public:
  // The first DejaVu Sans found in the standard font folders, or empty.
  static std::string DefaultPath();
  // Adds the font at this pixel size (labels scale it) and makes it the default; falls back
  // to ImGui's built-in font, with a logged error, when the file is missing.
  static bool LoadDefault(float pixelSize = 48.0f);
  // The same with the atlas cache in this file (empty: no cache).
  static bool LoadDefault(float pixelSize, const std::string& cacheFile);
};

}  // namespace wf
