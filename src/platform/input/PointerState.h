// PointerState: what the primary pointer did in one frame, as sampled once at the start of the
// frame. Positions are screen pixels with the origin at the bottom-left and y up.
#pragma once
#include <glm/glm.hpp>

namespace wf {

struct PointerState {
  glm::vec2 position{0.0f};
  bool held = false;      // down at the sample
  bool pressed = false;   // went down since the previous sample
  bool released = false;  // went up since the previous sample
  friend bool operator==(const PointerState&, const PointerState&) = default;
};

}  // namespace wf
