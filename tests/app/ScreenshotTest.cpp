// --screenshot through the offscreen video driver, on a desktop and an ES context: a PNG of the
// window's size. Skipped where no
// GL context can be made (the program then says it runs headless).
#include <gtest/gtest.h>

#include <filesystem>

#include <cstdint>

#include "app/AppProcess.h"
#include "app/PngFile.h"
#include "app/ScratchFolder.h"

namespace wf::test {
namespace {

TEST(AppScreenshot, WritesAPngOfTheWindowSize) {
  struct Case {
    std::vector<std::string> extra;
    uint32_t width, height;
  };
  const Case cases[] = {
      {{}, 540, 960},
      {{"--window", "360x640"}, 360, 640},
      {{"--gles"}, 540, 960},
  };
  for (const Case& c : cases) {
    ScratchFolder dir;
    std::string shot = dir / "shot.png";
    std::vector<std::string> args = {"--screenshot", shot,   "--frames",   "30",
                                     "--scene",      "demo", "--data-dir", dir / "data"};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    AppResult r = AppProcess().SetEnv("SDL_VIDEODRIVER", "offscreen").Run(args);
    ASSERT_EQ(r.status, 0) << Describe(args, r);
    if ((r.err + ReadAll(dir / "data/log.txt")).find("running headless") != std::string::npos)
      GTEST_SKIP() << "no GL context here: " << r.err;

    std::string png = ReadAll(shot);
    ASSERT_GE(png.size(), 33u) << "no screenshot at " << shot << "\n" << r.err;
    EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    EXPECT_EQ(BigEndian32(png, 8), 13u);  // the header chunk comes first
    EXPECT_EQ(png.substr(12, 4), "IHDR");
    EXPECT_EQ(BigEndian32(png, 16), c.width);
    EXPECT_EQ(BigEndian32(png, 20), c.height);
    // It shows play: private like the player's other files.
    EXPECT_EQ(std::filesystem::status(shot).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    if (!c.extra.empty() && c.extra[0] == "--gles") {
      EXPECT_NE(r.err.find("renderer: OpenGL ES"), std::string::npos) << "drawn on an ES context\n" << r.err;
    }
  }
}

}  // namespace
}  // namespace wf::test
