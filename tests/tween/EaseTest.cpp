// Easing curves: exact ends, the shapes the game's tuning relies on, the names designers use.
#include <gtest/gtest.h>

#include <cmath>

#include "TweenTestSupport.h"
#include "platform/tween/Ease.h"

namespace wf {
namespace {

// Checks the easing curves by calling EaseValue directly, then through tweens run by a scheduler.
// The loop here casts each integer up to InOutBounce to an Ease, so it relies on the values being
// contiguous from zero and InOutBounce being last. Ends compare exactly, and times outside 0 to 1
// must clamp to them.
TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOne) {
  for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
    Ease e = static_cast<Ease>(i);
    EXPECT_EQ(EaseValue(e, 0.0f), 0.0f) << "ease " << i;
    EXPECT_EQ(EaseValue(e, 1.0f), 1.0f) << "ease " << i;
    EXPECT_EQ(EaseValue(e, -0.5f), 0.0f) << "ease " << i;
    EXPECT_EQ(EaseValue(e, 1.5f), 1.0f) << "ease " << i;
  }
}

TEST(Ease, CurveShapes) {
  // The InOutQuad rows sample one point in each half: 2 * 0.25^2 = 0.125, and its mirror 1 - 0.125
  // = 0.875.
  struct Case {
    Ease ease;
    float t, expected;
  } cases[] = {
      {Ease::Linear, 0.5f, 0.5f},
      {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InOutQuad, 0.75f, 0.875f},
      {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::InOutSine, 0.5f, 0.5f},
      {Ease::InSine, 0.5f, 1.0f - std::cos(0.25f * 3.14159265f)},
      {Ease::OutSine, 0.5f, std::sin(0.25f * 3.14159265f)},
  };
  for (auto& c : cases) EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 1e-5f) << "ease " << int(c.ease);
}

TEST(Ease, BackCurvesOvershoot) {
  EXPECT_LT(EaseValue(Ease::InBack, 0.3f), 0.0f);
  EXPECT_GT(EaseValue(Ease::OutBack, 0.7f), 1.0f);
  EXPECT_LT(EaseValue(Ease::InOutBack, 0.15f), 0.0f);
  EXPECT_GT(EaseValue(Ease::InOutBack, 0.85f), 1.0f);
}

TEST(Ease, DesignerNamesMatchTheirValues) {
  const auto& table = EnumNames<Ease>::Table();
  // The position in the table must equal the enum value, because the lookups below index it by
  // casting an Ease.
  ASSERT_EQ(table.size(), static_cast<size_t>(Ease::InOutBounce) + 1);
  for (size_t i = 0; i < table.size(); ++i) EXPECT_EQ(table[i].second, int(i)) << table[i].first;
  EXPECT_STREQ(table[int(Ease::OutBack)].first, "OutBack");
  EXPECT_STREQ(table[int(Ease::InOutSine)].first, "InOutSine");
}

TEST(Ease, TweensDefaultToOutQuadAndTakeDesignerCurves) {
  TweenScheduler s;
  float a = 0, b = 0;
  s.To([&] { return a; }, [&](float v) { a = v; }, 1.0f, 1.0f);
  s.To([&] { return b; }, [&](float v) { b = v; }, 1.0f, 1.0f).SetEase([](float t) { return t * t * t; });
  test::Elapse(s, 0.5);
  // Halfway, the default gives 1 - 0.5^2 = 0.75, while the custom cubic gives 0.5^3 = 0.125.
  EXPECT_FLOAT_EQ(a, 0.75f);
  EXPECT_FLOAT_EQ(b, 0.125f);
}

}  // namespace
}  // namespace wf
