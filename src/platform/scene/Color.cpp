#include "platform/scene/Color.h"

#include <algorithm>
#include <cmath>

namespace wf {

namespace {
uint8_t ToByte(float v) {
  if (!(v > 0.0f)) return 0;  // NaN reads as 0 too
  v = std::min(v, 1.0f);
  // The default rounding mode rounds half to even, as the colour files were written.
  return static_cast<uint8_t>(std::nearbyint(v * 255.0f));
}
}  // namespace

std::array<uint8_t, 4> Color::ToBytes() const { return {ToByte(r), ToByte(g), ToByte(b), ToByte(a)}; }

}  // namespace wf
