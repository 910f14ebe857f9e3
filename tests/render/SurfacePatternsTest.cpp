// The surface pictures made at start: each repeats without a seam, the patterns darken only
// along their lines, and the face sits on the front of the head with bare skin around it.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/render/SurfacePatterns.h"

namespace wf {
namespace {

using SurfacePatterns::kSize;

int Luma(const std::vector<uint8_t>& px, int x, int y) { return px[(static_cast<size_t>(y) * kSize + x) * 4]; }
int Alpha(const std::vector<uint8_t>& px, int x, int y) {
  return px[(static_cast<size_t>(y) * kSize + x) * 4 + 3];
}

TEST(SurfacePatterns, EachPatternWrapsWithoutASeam) {
  for (Surface s : {Surface::Tiles, Surface::Panels, Surface::Grain, Surface::Rope}) {
    auto px = SurfacePatterns::Make(s);
    ASSERT_EQ(px.size(), static_cast<size_t>(kSize) * kSize * 4);
    // Across each wrap the step is no larger than the largest step inside, the same way.
    int insideX = 0, acrossX = 0, insideY = 0, acrossY = 0;
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        int l = Luma(px, x, y);
        int right = Luma(px, (x + 1) % kSize, y), up = Luma(px, x, (y + 1) % kSize);
        (x + 1 < kSize ? insideX : acrossX) = std::max(x + 1 < kSize ? insideX : acrossX, std::abs(l - right));
        (y + 1 < kSize ? insideY : acrossY) = std::max(y + 1 < kSize ? insideY : acrossY, std::abs(l - up));
      }
    EXPECT_LE(acrossX, insideX) << "surface " << static_cast<int>(s);
    EXPECT_LE(acrossY, insideY) << "surface " << static_cast<int>(s);
  }
}

TEST(SurfacePatterns, LinesAreDarkerThanTheSurfaceBetweenThem) {
  struct Case {
    Surface surface;
    int lineX, lineY;  // on a grout line or seam
    int openX, openY;  // in the middle of a tile, panel or plank
  };
  const Case cases[] = {
      {Surface::Tiles, 0, 64, 64, 64},
      {Surface::Tiles, 128, 32, 192, 32},
      {Surface::Panels, 0, 128, 128, 128},
      {Surface::Grain, 100, 0, 100, 32},
  };
  for (const Case& c : cases) {
    auto px = SurfacePatterns::Make(c.surface);
    EXPECT_LT(Luma(px, c.lineX, c.lineY) + 40, Luma(px, c.openX, c.openY))
        << "surface " << static_cast<int>(c.surface);
    EXPECT_GT(Luma(px, c.openX, c.openY), 180) << "the pattern only darkens along its lines";
  }
  auto plain = SurfacePatterns::Make(Surface::None);
  EXPECT_EQ(Luma(plain, 10, 10), 255);
}

TEST(SurfacePatterns, EachMipLevelAveragesTheOneBelow) {
  // A 4 x 4 picture: each channel its own ramp, so a mixed-up channel or row shows.
  std::vector<uint8_t> px(4 * 4 * 4);
  for (size_t i = 0; i < px.size(); ++i) px[i] = static_cast<uint8_t>((i * 37 + i / 4 * 11) % 256);
  auto half = SurfacePatterns::Halve(px, 4);
  ASSERT_EQ(half.size(), 2u * 2 * 4);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x)
      for (int c = 0; c < 4; ++c) {
        auto at = [&](int sx, int sy) { return static_cast<int>(px[(static_cast<size_t>(sy) * 4 + sx) * 4 + c]); };
        int sum = at(2 * x, 2 * y) + at(2 * x + 1, 2 * y) + at(2 * x, 2 * y + 1) + at(2 * x + 1, 2 * y + 1);
        EXPECT_EQ(half[(static_cast<size_t>(y) * 2 + x) * 4 + c], (sum + 2) / 4)
            << x << "," << y << " channel " << c;
      }
  // Down to one texel, which holds the whole picture's mean; a plain picture stays plain.
  auto one = SurfacePatterns::Halve(half, 2);
  ASSERT_EQ(one.size(), 4u);
  auto plain = SurfacePatterns::Make(Surface::None);
  for (int s = kSize; s > 1; s /= 2) plain = SurfacePatterns::Halve(plain, s);
  EXPECT_EQ(plain, std::vector<uint8_t>(4, 255));
}

TEST(SurfacePatterns, TheFaceHasEyesAndAMouthAndBareSkinAround) {
  auto px = SurfacePatterns::Make(Surface::Face);
  // Eyes left and right of the middle, a little above it; a mouth below.
  int eyeY = kSize / 2 + kSize / 20, mouthY = kSize / 2 - static_cast<int>(kSize * 0.17f);
  for (int eyeX : {kSize / 2 - kSize * 13 / 100, kSize / 2 + kSize * 13 / 100}) {
    EXPECT_EQ(Alpha(px, eyeX, eyeY), 255);
    EXPECT_LT(Luma(px, eyeX, eyeY), 40) << "dark pupils";
  }
  EXPECT_EQ(Alpha(px, kSize / 2, mouthY), 255);
  EXPECT_EQ(Alpha(px, kSize / 2, eyeY), 0) << "skin between the eyes";
  for (int corner : {0, kSize - 1}) EXPECT_EQ(Alpha(px, corner, corner), 0) << "skin at the edges";
}

}  // namespace
}  // namespace wf
