// Ease: the named easing curves of tweens (progress 0..1 in, eased progress out; the back and
// elastic curves leave 0..1 on the way). Designer data names them ("OutBack"); a designer curve is
// any EaseCurve. Tweens without an ease use DEFAULT_EASE.
#pragma once
#include <functional>

#include "platform/scene/Reflection.h"

namespace wf {

// clang-format off
enum class Ease {
  Linear,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InSine, OutSine, InOutSine,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InBack, OutBack, InOutBack,
  InElastic, OutElastic, InOutElastic,
  InBounce, OutBounce, InOutBounce,
};
// clang-format on

inline constexpr Ease DEFAULT_EASE = Ease::OutQuad;

// A designer curve: progress in, eased progress out.
using EaseCurve = std::function<float(float)>;

// Eased progress for t in [0, 1]; exactly 0 at t <= 0 and 1 at t >= 1 for every curve.
float EaseValue(Ease ease, float t);

}  // namespace wf

WF_ENUM_NAMES(wf::Ease, {"Linear", 0}, {"InQuad", 1}, {"OutQuad", 2}, {"InOutQuad", 3}, {"InCubic", 4},
              {"OutCubic", 5}, {"InOutCubic", 6}, {"InQuart", 7}, {"OutQuart", 8}, {"InOutQuart", 9},
              {"InQuint", 10}, {"OutQuint", 11}, {"InOutQuint", 12}, {"InSine", 13}, {"OutSine", 14},
              {"InOutSine", 15}, {"InExpo", 16}, {"OutExpo", 17}, {"InOutExpo", 18}, {"InCirc", 19},
              {"OutCirc", 20}, {"InOutCirc", 21}, {"InBack", 22}, {"OutBack", 23}, {"InOutBack", 24},
              {"InElastic", 25}, {"OutElastic", 26}, {"InOutElastic", 27}, {"InBounce", 28}, {"OutBounce", 29},
              {"InOutBounce", 30})
