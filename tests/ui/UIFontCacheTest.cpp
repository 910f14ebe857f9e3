// The UI font's atlas cache: a start that finds it gets the very atlas a fresh build makes; a
// cache from something else, or damaged, is ignored and written again.
#include <gtest/gtest.h>
#include <unistd.h>

#include <imgui.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/ui/UIFont.h"

namespace wf::test {
namespace {

struct Atlas {
  int width = 0, height = 0;
  std::vector<unsigned char> pixels;
  float fontSize = 0, ascent = 0, descent = 0;
  std::vector<float> advances;  // for a sample of characters
  std::vector<float> quads;
  ImVec2 white;
};

// Loads the font into a new context the way the renderer does and reads back what drawing uses.
Atlas LoadInFreshContext(const std::string& cache, bool& loaded) {
  ImGuiContext* ctx = ImGui::CreateContext();
  loaded = UIFont::LoadDefault(48.0f, cache);
  Atlas a;
  unsigned char* px = nullptr;
  ImGui::GetIO().Fonts->GetTexDataAsAlpha8(&px, &a.width, &a.height);
  a.pixels.assign(px, px + static_cast<size_t>(a.width) * static_cast<size_t>(a.height));
  ImFont* f = ImGui::GetIO().FontDefault;
  a.fontSize = f->FontSize;
  a.ascent = f->Ascent;
  a.descent = f->Descent;
  a.white = ImGui::GetIO().Fonts->TexUvWhitePixel;
  for (ImWchar c : {ImWchar('A'), ImWchar('g'), ImWchar(' '), ImWchar('\t'), ImWchar(0x2605), ImWchar(0x0416),
                    ImWchar(0x4E00)}) {
    a.advances.push_back(f->GetCharAdvance(c));
    const ImFontGlyph* g = f->FindGlyph(c);
    for (float v : {g->X0, g->Y0, g->X1, g->Y1, g->U0, g->V0, g->U1, g->V1}) a.quads.push_back(v);
  }
  ImGui::DestroyContext(ctx);
  return a;
}

void ExpectSame(const Atlas& a, const Atlas& b) {
  EXPECT_EQ(a.width, b.width);
  EXPECT_EQ(a.height, b.height);
  EXPECT_TRUE(a.pixels == b.pixels);
  EXPECT_EQ(a.fontSize, b.fontSize);
  EXPECT_EQ(a.ascent, b.ascent);
  EXPECT_EQ(a.descent, b.descent);
  EXPECT_EQ(a.advances, b.advances);
  EXPECT_EQ(a.quads, b.quads);
  EXPECT_EQ(a.white.x, b.white.x);
  EXPECT_EQ(a.white.y, b.white.y);
}

class UIFontCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (UIFont::DefaultPath().empty()) GTEST_SKIP() << "DejaVu Sans is not installed";
    _dir = std::filesystem::temp_directory_path() / ("wf_font_cache_" + std::to_string(::getpid()));
    std::filesystem::create_directories(_dir);
    _cache = (_dir / "sub" / "atlas.bin").string();
  }
  void TearDown() override { std::filesystem::remove_all(_dir); }
  std::filesystem::path _dir;
  std::string _cache;
};

TEST_F(UIFontCacheTest, ACachedAtlasIsTheBuiltOne) {
  bool loaded = false;
  const Atlas built = LoadInFreshContext("", loaded);
  ASSERT_TRUE(loaded);
  const Atlas first = LoadInFreshContext(_cache, loaded);  // builds and writes the cache
  ASSERT_TRUE(loaded);
  ASSERT_TRUE(std::filesystem::exists(_cache));
  const Atlas cached = LoadInFreshContext(_cache, loaded);  // reads it
  ASSERT_TRUE(loaded);
  ExpectSame(built, first);
  ExpectSame(built, cached);
}

TEST_F(UIFontCacheTest, AForeignOrDamagedCacheIsBuiltAgain) {
  bool loaded = false;
  const Atlas built = LoadInFreshContext(_cache, loaded);
  const auto goodSize = std::filesystem::file_size(_cache);
  const std::vector<std::pair<std::string, std::string>> damages = {
      {"garbage", "not an atlas at all"},
      {"cut short", ""},  // filled below: the real file, truncated
      {"empty", ""},
  };
  for (const auto& [what, text] : damages) {
    SCOPED_TRACE(what);
    if (what == "cut short")
      std::filesystem::resize_file(_cache, goodSize / 2);
    else
      std::ofstream(_cache, std::ios::binary | std::ios::trunc) << text;
    const Atlas again = LoadInFreshContext(_cache, loaded);
    ASSERT_TRUE(loaded);
    ExpectSame(built, again);
    EXPECT_EQ(std::filesystem::file_size(_cache), goodSize) << "written again whole";
  }
}

}  // namespace
}  // namespace wf::test
