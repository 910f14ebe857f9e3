// Camera: a perspective view from its object's transform (x right, y up, looking along +z). It
// converts between screen pixels (origin bottom-left, y up) and the world, and holds the
// background colour the renderer clears to. The main camera is the one on "Main Camera".
#pragma once
#include <glm/glm.hpp>

#include "platform/render/Ray.h"
#include "platform/scene/Color.h"
#include "platform/scene/Reflection.h"

namespace wf {

class World;

class Camera : public Component {
  WF_COMPONENT(Camera)

 public:
  static constexpr const char* MAIN_CAMERA_NAME = "Main Camera";

  // The active, enabled camera on the object named "Main Camera", or none.
  static Camera* Main(World& world);
  // The camera being rendered; none outside rendering.
  static Camera* Current();
  static void SetCurrent(Camera* camera);

  float fieldOfView() const { return _fieldOfView; }  // vertical, degrees
  void SetFieldOfView(float degrees) { _fieldOfView = degrees; }
  // The horizontal view to keep whatever the aspect (degrees; 0 = none). Tall screens then see
  // more above and below instead of losing the sides.
  float horizontalFieldOfView() const { return _horizontalFieldOfView; }
  void SetHorizontalFieldOfView(float degrees) { _horizontalFieldOfView = degrees; }
  // The vertical view drawn: fieldOfView, widened where the horizontal view needs it.
  float verticalFieldOfView() const;
  float nearClipPlane() const { return _nearClipPlane; }
  float farClipPlane() const { return _farClipPlane; }
  void SetClipPlanes(float nearPlane, float farPlane);
  const Color& backgroundColor() const { return _backgroundColor; }
  void SetBackgroundColor(const Color& c) { _backgroundColor = c; }

  // The size of the target it draws to (the renderer keeps it in step with the window).
  int pixelWidth() const { return _pixelWidth; }
  int pixelHeight() const { return _pixelHeight; }
  void SetPixelSize(int width, int height);
  float aspect() const { return static_cast<float>(_pixelWidth) / static_cast<float>(_pixelHeight); }

  glm::mat4 viewMatrix() const;
  glm::mat4 projectionMatrix() const;
  glm::mat4 viewProjectionMatrix() const { return projectionMatrix() * viewMatrix(); }

  // A ray from the near plane through the pixel, with a unit direction away from the camera.
  Ray ScreenPointToRay(float x, float y) const;
  Ray ScreenPointToRay(const glm::vec2& p) const { return ScreenPointToRay(p.x, p.y); }
  // The world point under the pixel at a depth measured along the camera's viewing axis.
  glm::vec3 ScreenToWorldPoint(float x, float y, float depth) const;
  glm::vec3 ScreenToWorldPoint(const glm::vec3& p) const { return ScreenToWorldPoint(p.x, p.y, p.z); }
  // (pixel x, pixel y, depth along the viewing axis); a point behind the camera has depth < 0.
  glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;

 protected:
  void OnDestroy() override;

 private:
  float _fieldOfView = 60;
  float _horizontalFieldOfView = 0;
  float _nearClipPlane = 0.3f;
  float _farClipPlane = 1000;
  Color _backgroundColor = Color::FromBytes(49, 77, 121);
  int _pixelWidth = 540;
  int _pixelHeight = 960;
};

}  // namespace wf
