// Camera conversions between screen pixels (origin bottom-left, y up) and the world, and which
// camera is the main one.
#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/constants.hpp>

#include "platform/render/Camera.h"
#include "platform/scene/World.h"

namespace wf {
namespace {

void ExpectNear(const glm::vec3& a, const glm::vec3& b, float tol, const char* what) {
  EXPECT_NEAR(a.x, b.x, tol) << what;
  EXPECT_NEAR(a.y, b.y, tol) << what;
  EXPECT_NEAR(a.z, b.z, tol) << what;
}

class CameraTest : public ::testing::Test {
 protected:
  World world;
  Camera* MakeCamera(const char* name, glm::vec3 pos, glm::vec3 euler) {
    GameObject* o = world.CreateObject(name);
    o->transform().SetPosition(pos);
    o->transform().SetEulerAngles(euler);
    Camera* c = o->AddComponent<Camera>();
    c->SetPixelSize(540, 960);
    return c;
  }
};

struct Pose {
  glm::vec3 position, euler;
  float fov;
};

TEST_F(CameraTest, ScreenPointRayAndBackRoundTrip) {
  const Pose poses[] = {
      {{0, 0, 0}, {0, 0, 0}, 60},
      {{3, 2, -10}, {20, 35, 0}, 45},
      {{-5, 8, 4}, {60, 200, 10}, 75},  // roll included
  };
  const glm::vec2 pixels[] = {{270, 480}, {0, 0}, {540, 960}, {12.5f, 900}, {530, 40}};
  for (const Pose& p : poses) {
    Camera* cam = MakeCamera("Main Camera", p.position, p.euler);
    cam->SetFieldOfView(p.fov);
    for (glm::vec2 px : pixels) {
      Ray r = cam->ScreenPointToRay(px);
      EXPECT_NEAR(glm::length(r.direction), 1.0f, 1e-5f);
      // The ray leaves from the camera side and runs away from it.
      EXPECT_GT(glm::dot(r.direction, cam->transform().forward()), 0.0f);
      for (float dist : {1.0f, 7.5f, 80.0f}) {
        glm::vec3 s = cam->WorldToScreenPoint(r.GetPoint(dist));
        EXPECT_NEAR(s.x, px.x, 2e-3f) << "fov " << p.fov << " dist " << dist;
        EXPECT_NEAR(s.y, px.y, 2e-3f) << "fov " << p.fov << " dist " << dist;
        EXPECT_GT(s.z, 0.0f);
      }
    }
    world.Clear();
  }
}

TEST_F(CameraTest, ScreenToWorldAtDepthAtKnownPose) {
  // At (0, 1, -10) looking along +z, 60° vertical field of view, 9:16.
  Camera* cam = MakeCamera("Main Camera", {0, 1, -10}, {0, 0, 0});
  float t = std::tan(glm::radians(30.0f));
  float aspect = 540.0f / 960.0f;
  ExpectNear(cam->ScreenToWorldPoint(270, 480, 10), {0, 1, 0}, 1e-4f, "centre");
  ExpectNear(cam->ScreenToWorldPoint(540, 960, 10), {10 * t * aspect, 1 + 10 * t, 0}, 1e-4f, "top right");
  // Pixel y grows upwards: the bottom edge is below the camera.
  ExpectNear(cam->ScreenToWorldPoint(0, 0, 4), {-4 * t * aspect, 1 - 4 * t, -6}, 1e-4f, "bottom left");

  // Depth runs along the viewing axis, not along the ray: an off-centre point at depth 10 is
  // farther than 10 from the camera.
  glm::vec3 corner = cam->ScreenToWorldPoint(540, 960, 10);
  EXPECT_GT(glm::distance(corner, cam->transform().position()), 10.0f);
  EXPECT_NEAR(cam->WorldToScreenPoint(corner).z, 10.0f, 1e-4f);

  // Turned 90° to the right (yaw): forward is +x.
  cam->transform().SetEulerAngles({0, 90, 0});
  ExpectNear(cam->ScreenToWorldPoint(270, 480, 5), {5, 1, -10}, 1e-4f, "yawed centre");
  // Right of the screen is -z when looking along +x in this frame.
  EXPECT_LT(cam->ScreenToWorldPoint(540, 480, 5).z, -10.0f);
  // Pitched down 90°: the screen centre is straight below.
  cam->transform().SetEulerAngles({90, 0, 0});
  ExpectNear(cam->ScreenToWorldPoint(270, 480, 3), {0, -2, -10}, 1e-4f, "pitched centre");
}

TEST_F(CameraTest, WorldToScreenReportsPointsBehind) {
  Camera* cam = MakeCamera("Main Camera", {0, 0, 0}, {0, 0, 0});
  EXPECT_LT(cam->WorldToScreenPoint({0, 0, -3}).z, 0.0f);
  glm::vec3 s = cam->WorldToScreenPoint({0, 0, 3});
  EXPECT_NEAR(s.x, 270, 1e-3f);
  EXPECT_NEAR(s.y, 480, 1e-3f);
  EXPECT_NEAR(s.z, 3, 1e-5f);
}

TEST_F(CameraTest, MainIsTheUsableCameraNamedMainCamera) {
  Camera* other = MakeCamera("UI Camera", {}, {});
  EXPECT_EQ(Camera::Main(world), nullptr);
  Camera* main = MakeCamera("Main Camera", {}, {});
  EXPECT_EQ(Camera::Main(world), main);
  main->SetEnabled(false);
  EXPECT_EQ(Camera::Main(world), nullptr) << "a disabled camera is not the main one";
  main->SetEnabled(true);
  Camera* second = MakeCamera("Main Camera", {}, {});
  main->gameObject().SetActive(false);
  EXPECT_EQ(Camera::Main(world), second);
  (void)other;
  EXPECT_EQ(Camera::Current(), nullptr) << "no camera is current outside rendering";
}

// A horizontal view keeps the same sideways extent on every portrait screen: a point at the edge
// of the kept view lands at the screen's edge, and the vertical view never drops below its own
// setting (a 3:4 tablet sees more sideways instead of less upward).
TEST_F(CameraTest, HorizontalViewKeepsTheSidesOnEveryAspect) {
  struct Case {
    int w, h;
    float expectVertical;  // degrees
  };
  const float tan20 = std::tan(glm::radians(20.0f));
  const Case cases[] = {
      {540, 960, glm::degrees(2 * std::atan(tan20 * 960 / 540.f))},  // 9:16
      {443, 960, glm::degrees(2 * std::atan(tan20 * 960 / 443.f))},  // 9:19.5
      {411, 960, glm::degrees(2 * std::atan(tan20 * 960 / 411.f))},  // 9:21
      {720, 960, 64.0f},                                             // 3:4: the vertical floor
  };
  for (const Case& c : cases) {
    Camera* cam = MakeCamera("Main Camera", {0, 0, 0}, {0, 0, 0});
    cam->SetFieldOfView(64);
    cam->SetHorizontalFieldOfView(40);
    cam->SetPixelSize(c.w, c.h);
    EXPECT_NEAR(cam->verticalFieldOfView(), c.expectVertical, 1e-3f) << c.w << "x" << c.h;
    // A point 20 degrees to the side at depth 10 is on screen, near its right edge, wherever the
    // kept view is the narrower one.
    glm::vec3 s = cam->WorldToScreenPoint({10 * tan20 * 0.98f, 0, 10});
    EXPECT_GT(s.x, 0) << c.w << "x" << c.h;
    EXPECT_LT(s.x, static_cast<float>(c.w)) << c.w << "x" << c.h;
    if (c.w < 720) {
      EXPECT_GT(s.x, c.w * 0.95f) << "the kept view fills the width: " << c.w << "x" << c.h;
    }
    // The projection and the pixel conversions agree on the widened view.
    Ray r = cam->ScreenPointToRay(s.x, s.y);
    EXPECT_NEAR(r.direction.x / r.direction.z, tan20 * 0.98f, 1e-3f) << c.w << "x" << c.h;
    world.Destroy(&cam->gameObject());
    world.Frame(1 / 60.f);
  }
  Camera* plain = MakeCamera("Other", {0, 0, 0}, {0, 0, 0});
  plain->SetFieldOfView(50);
  EXPECT_FLOAT_EQ(plain->verticalFieldOfView(), 50) << "without a horizontal view the vertical one stands";
}

}  // namespace
}  // namespace wf
