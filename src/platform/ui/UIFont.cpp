#include "platform/ui/UIFont.h"

#include <filesystem>

#include <imgui.h>

#include "platform/log/Log.h"

namespace wf {

std::string UIFont::DefaultPath() {
  static const char* const candidates[] = {
      "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
      "/usr/share/fonts/TTF/DejaVuSans.ttf",
      "/usr/share/fonts/dejavu/DejaVuSans.ttf",
      "/usr/local/share/fonts/DejaVuSans.ttf",
  };
  std::error_code ec;
  for (const char* p : candidates)
    if (std::filesystem::is_regular_file(p, ec)) return p;
  return {};
}

bool UIFont::LoadDefault(float pixelSize) {
  if (!ImGui::GetCurrentContext()) return false;
  ImGuiIO& io = ImGui::GetIO();
  // Latin with its extensions, Greek, Cyrillic, punctuation, currency, arrows and a few symbols
  // (★ ♥ ✓): what DejaVu covers that labels are likely to use. ImGui keeps the pointer.
  static const ImWchar ranges[] = {0x0020, 0x024F, 0x0370, 0x03FF, 0x0400, 0x04FF, 0x2000, 0x206F,
                                   0x20A0, 0x20CF, 0x2190, 0x21FF, 0x2600, 0x26FF, 0x2713, 0x2717,
                                   0};
  std::string path = DefaultPath();
  ImFont* font = nullptr;
  if (!path.empty()) {
    ImFontConfig cfg;
    cfg.OversampleH = 2;
    cfg.OversampleV = 1;
    font = io.Fonts->AddFontFromFileTTF(path.c_str(), pixelSize, &cfg, ranges);
  }
  if (!font) {
    Log::Error("UI font: DejaVu Sans not found (install fonts-dejavu-core); using ImGui's own font");
    io.FontDefault = io.Fonts->AddFontDefault();
    return false;
  }
  io.FontDefault = font;
  return true;
}

}  // namespace wf
