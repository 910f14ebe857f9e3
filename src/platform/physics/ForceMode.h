// ForceMode and the constraint bits of a Rigidbody.
#pragma once
#include <cstdint>

namespace wf {

enum class ForceMode : uint8_t {
  Force,           // mass-scaled, over the next step
  Acceleration,    // independent of mass, over the next step
  Impulse,         // mass-scaled, at once
  VelocityChange,  // independent of mass, at once
};

// Freeze bits: position x/y/z = 2/4/8, rotation x/y/z = 16/32/64 (56 = position z + rotation x, y).
namespace RigidbodyConstraints {
constexpr int NONE = 0;
constexpr int FREEZE_POSITION_X = 2;
constexpr int FREEZE_POSITION_Y = 4;
constexpr int FREEZE_POSITION_Z = 8;
constexpr int FREEZE_ROTATION_X = 16;
constexpr int FREEZE_ROTATION_Y = 32;
constexpr int FREEZE_ROTATION_Z = 64;
constexpr int FREEZE_POSITION = 14;
constexpr int FREEZE_ROTATION = 112;
constexpr int FREEZE_ALL = 126;
}  // namespace RigidbodyConstraints

}  // namespace wf
