/*
 * Turns a transform, a field of view and a pixel size into view and projection matrices, and maps
 * points between screen and world. The two point mappings run the same trigonometry in opposite
 * directions, both from verticalFieldOfView() and aspect(), which the projection uses too, so
 * picking matches what is drawn. Main and Current rest on two file-level references: one is a
 * lookup cache rechecked on use, the other is set from outside.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/scene/World.h"

namespace wf {

namespace {
// The camera being drawn: set by the renderer around its will-render and draw steps.
Ref<Camera> g_current;
// Last main camera found, so per-frame lookups do not walk the scene each time.
Ref<Camera> g_main;

bool IsUsableMain(Camera* c, World& world) {
  return c && &c->world() == &world && c->isActiveAndEnabled() && !c->IsDestroyRequested() &&
         c->gameObject().name() == Camera::MAIN_CAMERA_NAME;
}
}  // namespace

void Camera::Describe(ComponentFields<Camera>& f) {
  f.Field("fieldOfView", &Camera::_fieldOfView)
      .Field("horizontalFieldOfView", &Camera::_horizontalFieldOfView)
      .Field("nearClipPlane", &Camera::_nearClipPlane)
      .Field("farClipPlane", &Camera::_farClipPlane)
      .Field("backgroundColor", &Camera::_backgroundColor);
}
WF_REGISTER_COMPONENT(Camera)

Camera* Camera::Main(World& world) {
  // The cached camera is tested again on each call, since it may have been disabled or renamed, or
  // belong to another world; the scene is searched only when that test fails.
  if (Camera* c = g_main.Get(); IsUsableMain(c, world)) return c;
  std::vector<Camera*> all;
  world.FindComponents(all);
  for (Camera* c : all)
    if (IsUsableMain(c, world)) {
      g_main = c;
      return c;
    }
  g_main = nullptr;
  return nullptr;
}

Camera* Camera::Current() { return g_current.Get(); }
void Camera::SetCurrent(Camera* camera) { g_current = camera; }

void Camera::OnDestroy() {
  if (g_current == this) g_current = nullptr;
}

void Camera::SetClipPlanes(float nearPlane, float farPlane) {
  _nearClipPlane = nearPlane;
  _farClipPlane = farPlane;
}

void Camera::SetPixelSize(int width, int height) {
  // At least one pixel each way, so aspect() cannot divide by zero.
  _pixelWidth = std::max(1, width);
  _pixelHeight = std::max(1, height);
}

float Camera::verticalFieldOfView() const {
  if (_horizontalFieldOfView <= 0) return _fieldOfView;
  float h = std::clamp(_horizontalFieldOfView, 1.0f, 170.0f);
  // The aspect scales the tangents of the half angles, not the angles. At 540 x 960 (aspect
  // 0.5625) a horizontal 60 gives tan 30 / 0.5625 = 1.026, about 91.5 degrees vertical, which then
  // wins over a fieldOfView of 60.
  float fromHorizontal = glm::degrees(2.0f * std::atan(std::tan(glm::radians(h) * 0.5f) / aspect()));
  return std::clamp(std::max(_fieldOfView, fromHorizontal), 1.0f, 170.0f);
}

glm::mat4 Camera::viewMatrix() const {
  const Transform& t = transform();
  // Scale is left out, so a scaled object does not stretch the view.
  glm::mat4 world = glm::translate(glm::mat4(1), t.position()) * glm::mat4_cast(t.rotation());
  return glm::inverse(world);
}

glm::mat4 Camera::projectionMatrix() const {
  // Left-handed: camera space looks along +z, which the projection keeps unmirrored.
  float nearPlane = std::max(1e-4f, _nearClipPlane);
  float farPlane = std::max(nearPlane * 1.001f, _farClipPlane);
  return glm::perspectiveLH_NO(glm::radians(verticalFieldOfView()), aspect(), nearPlane, farPlane);
}

glm::vec3 Camera::ScreenToWorldPoint(float x, float y, float depth) const {
  float tanHalf = std::tan(glm::radians(verticalFieldOfView()) * 0.5f);
  float nx = 2.0f * x / _pixelWidth - 1.0f;
  float ny = 2.0f * y / _pixelHeight - 1.0f;
  glm::vec3 local(nx * tanHalf * aspect() * depth, ny * tanHalf * depth, depth);
  const Transform& t = transform();
  return t.position() + t.rotation() * local;
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
  const Transform& t = transform();
  glm::vec3 local = glm::inverse(t.rotation()) * (world - t.position());
  float depth = local.z;
  float tanHalf = std::tan(glm::radians(verticalFieldOfView()) * 0.5f);
  // Keeps the divisions finite in the camera's own plane; the depth returned is still the real
  // one. Behind the camera d is negative, which mirrors x and y about the screen centre.
  float d = std::abs(depth) < 1e-12f ? 1e-12f : depth;
  float nx = local.x / (d * tanHalf * aspect());
  float ny = local.y / (d * tanHalf);
  return {(nx + 1.0f) * 0.5f * _pixelWidth, (ny + 1.0f) * 0.5f * _pixelHeight, depth};
}

Ray Camera::ScreenPointToRay(float x, float y) const {
  glm::vec3 eye = transform().position();
  glm::vec3 onNear = ScreenToWorldPoint(x, y, _nearClipPlane);
  glm::vec3 far = ScreenToWorldPoint(x, y, 1.0f);
  Ray r;
  r.origin = onNear;
  r.direction = glm::normalize(far - eye);
  return r;
}

}  // namespace wf
