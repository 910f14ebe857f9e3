/*
 * Gives ImGui its default font, from a cached atlas when one matches and otherwise by rasterising
 * the font file. LoadDefault finds the file, derives a key from it and the build settings, and
 * tries LoadCached; on a miss it adds the font, builds the atlas and hands it to SaveCache for the
 * next start. A cache that cannot be opened or does not match just leads to the ordinary build,
 * and a missing font leads to ImGui's built-in one.
 */
#include "platform/ui/UIFont.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include <imgui.h>

#include "platform/log/Log.h"

namespace wf {

namespace {

// Latin with its extensions, Greek, Cyrillic, punctuation, currency, arrows and a few symbols
// (★ ♥ ✓): what DejaVu covers that labels are likely to use. ImGui keeps the pointer.
const ImWchar RANGES[] = {0x0020, 0x024F, 0x0370, 0x03FF, 0x0400, 0x04FF, 0x2000, 0x206F, 0x20A0,
                          0x20CF, 0x2190, 0x21FF, 0x2600, 0x26FF, 0x2713, 0x2717, 0};
constexpr int OVERSAMPLE_H = 2, OVERSAMPLE_V = 1;
// Marks the cache format. AtlasHeader is stored as raw bytes and its size is not part of the key,
// so a change to its layout needs a new value here to turn old files away.
constexpr char MAGIC[8] = {'w', 'f', 'f', 'o', 'n', 't', '1', '\n'};

// Rasterising some 1,500 glyphs costs tens of milliseconds at every start, so the finished atlas
// is kept in the user's cache folder, under a key naming everything that shapes it.
std::string CacheFile() {
  // A non-empty XDG_CACHE_HOME wins, then .cache under HOME. With neither set the result is empty,
  // which turns caching off.
  const char* xdg = std::getenv("XDG_CACHE_HOME");
  const char* home = std::getenv("HOME");
  std::string dir = xdg && *xdg ? std::string(xdg) : home && *home ? std::string(home) + "/.cache" : "";
  return dir.empty() ? "" : dir + "/webfling/ui-font-atlas.bin";
}

// Size and modification time stand in for the font's contents, so replacing the file makes the old
// cache miss. The ImGui version and struct sizes are included because glyphs are stored as raw
// memory. The error_code overloads keep a file that cannot be queried from throwing.
std::string CacheKey(const std::string& fontPath, float pixelSize) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(fontPath, ec);
  const auto stamp = std::filesystem::last_write_time(fontPath, ec).time_since_epoch().count();
  std::string key = fontPath + "|" + std::to_string(size) + "|" + std::to_string(stamp) + "|" +
                    std::to_string(pixelSize) + "|" + std::to_string(OVERSAMPLE_H) + "x" +
                    std::to_string(OVERSAMPLE_V) + "|" + std::to_string(IMGUI_VERSION_NUM) + "|" +
                    std::to_string(sizeof(ImFontGlyph)) + "|" + std::to_string(sizeof(ImWchar));
  // The list ends at its 0 entry. Having the ranges in the key means that editing them forces a
  // rebuild.
  for (const ImWchar* r = RANGES; *r; ++r) {
    key += ',';  // appended apart: g++ 12 misreads "," + a temporary (a false overflow report)
    key += std::to_string(*r);
  }
  return key;
}

// What a finished atlas holds besides the pixels: the font's metrics and glyphs, the atlas's
// white pixel and line UVs.
struct AtlasHeader {
  int32_t width, height;
  float fontSize, ascent, descent;
  int32_t metricsSurface;
  uint32_t fallbackChar, ellipsisChar, dotChar;
  ImVec2 uvScale, uvWhite;
  ImVec4 uvLines[IM_DRAWLIST_TEX_LINES_WIDTH_MAX + 1];
  uint32_t glyphCount;
};

template <class T>
bool ReadRaw(std::istream& in, T* out, size_t count = 1) {
  // A short read sets the stream's fail state, so a truncated file also returns false.
  return static_cast<bool>(in.read(reinterpret_cast<char*>(out), static_cast<std::streamsize>(sizeof(T) * count)));
}
template <class T>
void WriteRaw(std::ostream& out, const T* data, size_t count = 1) {
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(sizeof(T) * count));
}

// Reads in the order SaveCache writes: magic, key size, key, header, glyphs, pixels. Everything
// goes into local buffers first, so a null return leaves the atlas untouched and the caller can
// still build into it.
ImFont* LoadCached(ImFontAtlas& atlas, const std::string& file, const std::string& key) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return nullptr;
  char magic[sizeof(MAGIC)];
  uint32_t keySize = 0;
  // The size limit is checked before the string is allocated, so a damaged length cannot ask for
  // gigabytes.
  if (!ReadRaw(in, magic, sizeof(magic)) || std::memcmp(magic, MAGIC, sizeof(MAGIC)) != 0 ||
      !ReadRaw(in, &keySize) || keySize > 4096)
    return nullptr;
  std::string stored(keySize, '\0');
  if (!ReadRaw(in, stored.data(), keySize) || stored != key) return nullptr;  // another font or version
  AtlasHeader h{};
  // These limits bound the allocations below: at one byte per pixel, 16384 x 16384 is at most 256
  // MiB.
  if (!ReadRaw(in, &h) || h.width <= 0 || h.height <= 0 || h.width > 16384 || h.height > 16384 ||
      h.glyphCount == 0 || h.glyphCount > 65536)
    return nullptr;
  std::vector<ImFontGlyph> glyphs(h.glyphCount);
  std::vector<unsigned char> pixels(static_cast<size_t>(h.width) * static_cast<size_t>(h.height));
  if (!ReadRaw(in, glyphs.data(), glyphs.size()) || !ReadRaw(in, pixels.data(), pixels.size())) return nullptr;

  // Made with IM_NEW because the atlas owns its fonts and destroys them through ImGui's allocator.
  ImFont* font = IM_NEW(ImFont)();
  font->ContainerAtlas = &atlas;
  font->FontSize = h.fontSize;
  font->Ascent = h.ascent;
  font->Descent = h.descent;
  font->MetricsTotalSurface = h.metricsSurface;
  font->FallbackChar = static_cast<ImWchar>(h.fallbackChar);
  font->EllipsisChar = static_cast<ImWchar>(h.ellipsisChar);
  font->DotChar = static_cast<ImWchar>(h.dotChar);
  for (const ImFontGlyph& g : glyphs) font->Glyphs.push_back(g);
  // Builds the character lookup from Glyphs, so it has to follow the loop that fills them.
  font->BuildLookupTable();
  atlas.Fonts.push_back(font);
  atlas.TexWidth = h.width;
  atlas.TexHeight = h.height;
  atlas.TexUvScale = h.uvScale;
  atlas.TexUvWhitePixel = h.uvWhite;
  std::memcpy(atlas.TexUvLines, h.uvLines, sizeof(h.uvLines));
  // The atlas frees this block itself, so it must come from IM_ALLOC; the local vector cannot be
  // handed over.
  atlas.TexPixelsAlpha8 = static_cast<unsigned char*>(IM_ALLOC(pixels.size()));
  std::memcpy(atlas.TexPixelsAlpha8, pixels.data(), pixels.size());
  // Marks the atlas as built, so ImGui takes these pixels as the finished texture.
  atlas.TexReady = true;
  return font;
}

void SaveCache(ImFontAtlas& atlas, const ImFont& font, const std::string& file, const std::string& key) {
  unsigned char* pixels = nullptr;
  int w = 0, h = 0;
  atlas.GetTexDataAsAlpha8(&pixels, &w, &h);
  if (!pixels) return;
  AtlasHeader head{};
  head.width = w;
  head.height = h;
  head.fontSize = font.FontSize;
  head.ascent = font.Ascent;
  head.descent = font.Descent;
  head.metricsSurface = font.MetricsTotalSurface;
  head.fallbackChar = font.FallbackChar;
  head.ellipsisChar = font.EllipsisChar;
  head.dotChar = font.DotChar;
  head.uvScale = atlas.TexUvScale;
  head.uvWhite = atlas.TexUvWhitePixel;
  std::memcpy(head.uvLines, atlas.TexUvLines, sizeof(head.uvLines));
  head.glyphCount = static_cast<uint32_t>(font.Glyphs.Size);
  std::error_code ec;
  // A failure here is not checked: opening the part file then fails and the function returns.
  std::filesystem::create_directories(std::filesystem::path(file).parent_path(), ec);
  // Written aside (one file per process) and renamed into place: a start never reads half a file.
  const std::string part = file + "." + std::to_string(::getpid()) + ".part";
  {
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    if (!out) return;  // a read-only cache only costs the build next time
    const uint32_t keySize = static_cast<uint32_t>(key.size());
    WriteRaw(out, MAGIC, sizeof(MAGIC));
    WriteRaw(out, &keySize);
    WriteRaw(out, key.data(), key.size());
    WriteRaw(out, &head);
    WriteRaw(out, font.Glyphs.Data, static_cast<size_t>(font.Glyphs.Size));
    WriteRaw(out, pixels, static_cast<size_t>(w) * static_cast<size_t>(h));
    if (!out) {
      out.close();
      std::filesystem::remove(part, ec);
      return;
    }
  }
  // Replaces any earlier cache, such as one whose key no longer matches. If the rename fails, the
  // part file is removed.
  std::filesystem::rename(part, file, ec);
  if (ec) std::filesystem::remove(part, ec);
}

}  // namespace

std::string UIFont::DefaultPath() {
  static const char* const candidates[] = {
      "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
      "/usr/share/fonts/TTF/DejaVuSans.ttf",
      "/usr/share/fonts/dejavu/DejaVuSans.ttf",
      "/usr/local/share/fonts/DejaVuSans.ttf",
  };
  std::error_code ec;
  // The first regular file wins; the error_code form makes a path that cannot be examined count as
  // absent.
  for (const char* p : candidates)
    if (std::filesystem::is_regular_file(p, ec)) return p;
  return {};
}

bool UIFont::LoadDefault(float pixelSize) { return LoadDefault(pixelSize, CacheFile()); }

bool UIFont::LoadDefault(float pixelSize, const std::string& cacheFile) {
  // Without a context this returns false with no font set, unlike the fallback below, which also
  // returns false but does set one.
  if (!ImGui::GetCurrentContext()) return false;
  ImGuiIO& io = ImGui::GetIO();
  std::string path = DefaultPath();
  ImFont* font = nullptr;
  if (!path.empty()) {
    const std::string key = CacheKey(path, pixelSize);
    // Only into an atlas holding nothing yet: the cached pixels are the whole texture.
    if (!cacheFile.empty() && io.Fonts->Fonts.empty()) font = LoadCached(*io.Fonts, cacheFile, key);
    if (!font) {
      ImFontConfig cfg;
      cfg.OversampleH = OVERSAMPLE_H;
      cfg.OversampleV = OVERSAMPLE_V;
      // Noted before the font is added, since adding it makes the list non-empty.
      const bool alone = io.Fonts->Fonts.empty();
      font = io.Fonts->AddFontFromFileTTF(path.c_str(), pixelSize, &cfg, RANGES);
      // Build runs here because the glyphs and metrics SaveCache stores exist only after it. When
      // other fonts were already in the atlas, nothing is built or saved here, as the texture
      // would hold their glyphs too.
      if (font && alone && !cacheFile.empty() && io.Fonts->Build()) SaveCache(*io.Fonts, *font, cacheFile, key);
    }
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
