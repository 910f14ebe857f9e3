// --previews through the offscreen video driver: one picture per stage of every bundle at the
// window's size, an index naming them and a contact sheet; the player's stored progress is left as
// it was. Skipped where no GL context can be made.
#include <gtest/gtest.h>

#include <cstdint>

#include <nlohmann/json.hpp>

#include "app/AppProcess.h"
#include "app/PngFile.h"
#include "app/ScratchFolder.h"
#include "app/ShippedBundles.h"

namespace wf::test {
namespace {

TEST(AppPreviews, OnePicturePerStageAndASheetWithProgressKept) {
  ScratchFolder dir;
  const std::string data = dir / "data";
  AppResult first =
      AppProcess().Run({"--headless", "--frames", "2", "--set", "currentStage=5", "--data-dir", data});
  ASSERT_EQ(first.status, 0) << first.err;

  std::vector<std::string> args = {"--previews", dir / "prev", "--window", "180x320", "--data-dir", data};
  AppResult r = AppProcess().SetEnv("SDL_VIDEODRIVER", "offscreen").SetTimeout(300).Run(args);
  if (r.err.find("needs a window") != std::string::npos) GTEST_SKIP() << "no GL context here: " << r.err;
  ASSERT_EQ(r.status, 0) << Describe(args, r);

  size_t stages = 0;
  for (auto& b : Bundles()) stages += b.size();
  std::string index = ReadAll(dir / "prev/index.txt");
  std::vector<std::string> lines;
  for (size_t at = 0, nl; (nl = index.find('\n', at)) != std::string::npos; at = nl + 1)
    lines.push_back(index.substr(at, nl - at));
  ASSERT_EQ(lines.size(), stages + 1) << index;
  for (size_t i = 1; i < lines.size(); ++i) {
    std::string file = lines[i].substr(lines[i].rfind('\t') + 1);
    EXPECT_EQ(PngSize(dir / ("prev/" + file)), std::make_pair(180u, 320u)) << file;
  }
  auto [w, h] = PngSize(dir / "prev/contact-sheet.png");
  EXPECT_GT(w, 180u);
  EXPECT_GT(h, 320u / 4) << "the sheet holds thumbnails of every stage";

  AppResult after = AppProcess().Run({"--headless", "--frames", "1", "--data-dir", data, "--dump-state"});
  nlohmann::json dump = nlohmann::json::parse(after.out, nullptr, false);
  ASSERT_TRUE(dump.is_object()) << after.err;
  EXPECT_EQ(dump["settings"].value("currentStage", nlohmann::json()), nlohmann::json(5))
      << "the previews put the stored stage back";
}

}  // namespace
}  // namespace wf::test
