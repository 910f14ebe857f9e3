// RaycastHit and the cast options: the plain result of a ray, sphere or capsule cast and the
// flags every query takes (layer mask, whether trigger colliders count).
#pragma once
#include <cstdint>
#include <glm/glm.hpp>

namespace wf {

class Collider;
class Rigidbody;
class Transform;

enum class QueryTriggers : uint8_t {
  UseGlobal,  // the world's queriesHitTriggers setting
  Ignore,
  Collide,
};

constexpr uint32_t ALL_LAYERS = 0xFFFFFFFFu;

struct RaycastHit {
  glm::vec3 point{0.0f};   // world point of impact (for a swept shape: on the hit surface)
  glm::vec3 normal{0.0f};  // surface normal at the point, facing the cast
  float distance = 0;      // along the cast direction from its origin
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;  // null when the collider is static
  // The body's transform when the collider has a body, else the collider's own.
  Transform* transform = nullptr;
};

}  // namespace wf
