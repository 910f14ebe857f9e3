/*
 * Turns the lookers by a limited step each frame and can face the body toward the player.
 * UpdateLookers sends each living looker through LookAtTarget, which builds a world-space goal,
 * clamps it relative to the parent's rotation and steps toward it. Start must run first, because
 * the broken branch reads the rest rotations by looker index.
 */
#include "bodies/HumanLook.h"

#include <algorithm>
#include <cmath>

#include <glm/gtx/norm.hpp>

#include "foundation/GameDataManager.h"
#include "platform/scene/Transform.h"

namespace wf {

namespace {

constexpr float LOOK_YAW_LIMIT = 65;
constexpr float LOOK_DOWN_LIMIT = 100;
constexpr float LOOK_UP_LIMIT = 45;
constexpr float LOOK_FAST_SPEED = 720;
constexpr float LOOK_SLOW_SPEED = 180;

float NormalizeAngle(float a) {
  // fmod keeps the sign of its input, hence the second correction: 270 becomes -90, and -500 goes
  // through -140 and 220 back to -140.
  a = std::fmod(a + 360.0f, 360.0f);
  if (a < 0) a += 360.0f;
  return a > 180.0f ? a - 360.0f : a;
}

// Turns from toward to by at most maxDegrees.
glm::quat RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees) {
  // A quaternion and its negative are the same rotation, so abs picks the shorter angle; min keeps
  // rounding from pushing acos out of its domain.
  float d = std::min(1.0f, std::abs(glm::dot(from, to)));
  float angle = glm::degrees(2.0f * std::acos(d));
  if (angle < 1e-4f) return to;
  return glm::slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

// Rotation whose forward (+z) points along dir.
glm::quat LookRotation(const glm::vec3& dir) {
  glm::vec3 f = glm::normalize(dir);
  glm::vec3 up(0, 1, 0);
  // Looking straight up or down makes the cross product with world up vanish, so another up axis
  // is needed.
  if (glm::length2(glm::cross(f, up)) < 1e-8f) up = glm::vec3(0, 0, 1);
  return glm::quatLookAtLH(f, up);
}

}  // namespace

void HumanLook::Start() {
  _lookerInitAngle.clear();
  // Unset lookers still get an entry, which keeps both lists aligned by index.
  for (auto& looker : _lookers)
    _lookerInitAngle.push_back(looker ? looker->localRotation() : glm::quat(1, 0, 0, 0));
}

void HumanLook::UpdateLookers(bool isBroken, bool isCatch, bool effectOn, float deltaTime) {
  for (size_t i = 0; i < _lookers.size(); ++i) {
    Transform* looker = _lookers[i].Get();
    if (!looker) continue;
    if (!isBroken) {
      if (effectOn && _isLook) LookAtTarget(*looker, isBroken, isCatch, deltaTime);
    } else if (i > 0 && looker->localRotation() != _lookerInitAngle[i]) {
      looker->SetLocalRotation(_lookerInitAngle[i]);  // writing an unchanged pose would wake the ragdoll
    }
  }
}

void HumanLook::TurnBodyToPlayer(Transform* basePos) const {
  if (!_LookPlayer || !basePos) return;
  glm::vec3 p = _LookPlayer->position();
  // Using the body's own height as the target height keeps it from tilting.
  basePos->LookAt({p.x, basePos->position().y, p.z});
}

glm::vec2 HumanLook::ClampLookAngles(float pitch, float yaw) {
  float x = NormalizeAngle(pitch);
  float y = NormalizeAngle(yaw);
  const float limit = x >= 0 ? LOOK_DOWN_LIMIT : LOOK_UP_LIMIT;
  // Above 1 the point lies outside the ellipse. Pitch 100 and yaw 65 give 2, so both are divided
  // by about 1.41, to roughly 71 and 46, which keeps the direction of the turn.
  const float e = (y / LOOK_YAW_LIMIT) * (y / LOOK_YAW_LIMIT) + (x / limit) * (x / limit);
  if (e > 1) {
    const float s = std::sqrt(e);
    x /= s;
    y /= s;
  }
  return {x, y};
}

void HumanLook::LookAtTarget(Transform& looker, bool isBroken, bool isCatch, float deltaTime) {
  Transform* parent = looker.parent();
  const glm::quat rest = parent ? parent->rotation() : glm::quat(1, 0, 0, 0);
  glm::quat goal = rest;
  float speed = LOOK_SLOW_SPEED;
  if (GameDataManager::IsCatchSomething() && !isBroken && !isCatch) {
    glm::vec3 dir = GameDataManager::GetLookAtPos() - looker.position();
    if (glm::length2(dir) > 0) {
      goal = LookRotation(dir);
      speed = LOOK_FAST_SPEED;
    } else {
      goal = glm::quat(1, 0, 0, 0);
    }
  }
  glm::vec3 euler = Euler::FromQuat(glm::inverse(rest) * goal);
  glm::vec2 xy = ClampLookAngles(euler.x, euler.y);
  glm::quat clamped = rest * Euler::ToQuat({xy.x, xy.y, 0});
  // Limits the turn per frame: at 720 degrees per second a 0.02 s frame allows 14.4 degrees.
  looker.SetRotation(RotateTowards(looker.rotation(), clamped, speed * deltaTime));
}

}  // namespace wf
