// Rigid bodies: the constraint mask, kinematic and gravity switches at run time, mass and
// forces, and bodies riding a moving parent.
#include "PhysicsTestKit.h"

namespace wf::test {
namespace {

TEST_F(PhysicsTest, ConstraintMask56FreezesPositionZAndRotationXY) {
  physics->SetGravity({0, 0, 0});
  GameObject* o = Box("Box", {0, 0, 0}, {1, 1, 1}, true);
  auto* b = o->GetComponent<Rigidbody>();
  b->SetConstraints(56);
  b->SetVelocity({1, 2, 3});
  b->SetAngularVelocity({1, 2, 3});
  b->AddForce({0, 0, 50}, ForceMode::Impulse);
  Step(25);
  const glm::vec3 p = o->transform().position();
  EXPECT_NEAR(p.x, 0.5f, 1e-3f);
  EXPECT_NEAR(p.y, 1.0f, 1e-3f);
  EXPECT_NEAR(p.z, 0.0f, 1e-5f);
  EXPECT_NEAR(b->angularVelocity().x, 0.0f, 1e-6f);
  EXPECT_NEAR(b->angularVelocity().y, 0.0f, 1e-6f);
  EXPECT_GT(std::abs(b->angularVelocity().z), 1.0f);
  // Only about z does it turn: its forward axis stays along world z.
  EXPECT_NEAR(o->transform().forward().z, 1.0f, 1e-4f);
  b->SetConstraints(0);
  b->SetVelocity({0, 0, 1});
  Step(5);
  EXPECT_GT(o->transform().position().z, 0.05f);
}

TEST_F(PhysicsTest, GravityAndKinematicSwitchAtRunTime) {
  GameObject* o = Box("Box", {0, 10, 0}, {1, 1, 1}, true);
  auto* b = o->GetComponent<Rigidbody>();
  b->SetUseGravity(false);
  Step(10);
  EXPECT_NEAR(o->transform().position().y, 10.0f, 1e-5f);
  b->SetUseGravity(true);
  Step(10);
  EXPECT_LT(o->transform().position().y, 9.85f);  // about 0.2 after 0.2 s

  b->SetIsKinematic(true);
  const float held = o->transform().position().y;
  Step(10);
  EXPECT_NEAR(o->transform().position().y, held, 1e-5f);
  // Moved by its transform, it reports the velocity of that motion.
  o->transform().SetPosition({0.1f, held, 0});
  Step(1);
  EXPECT_NEAR(b->velocity().x, 5.0f, 1e-2f);
  Step(1);
  EXPECT_NEAR(b->velocity().x, 0.0f, 1e-3f);

  b->SetIsKinematic(false);
  Step(10);
  EXPECT_LT(o->transform().position().y, held - 0.1f);
}

TEST_F(PhysicsTest, ForceModesScaleWithMassAsTheirNamesSay) {
  physics->SetGravity({0, 0, 0});
  struct Case {
    ForceMode mode;
    float expectVx;  // after one step, mass 2, input 10
  } cases[] = {{ForceMode::Force, 10.0f / 2 * 0.02f},
               {ForceMode::Acceleration, 10.0f * 0.02f},
               {ForceMode::Impulse, 10.0f / 2},
               {ForceMode::VelocityChange, 10.0f}};
  std::vector<Rigidbody*> bodies;
  float x = 0;
  for (auto& c : cases) {
    GameObject* o = Box("B", {x, 0, 0}, {1, 1, 1}, true, 2);
    x += 5;
    o->GetComponent<Rigidbody>()->AddForce({10, 0, 0}, c.mode);
    bodies.push_back(o->GetComponent<Rigidbody>());
  }
  Step(1);
  for (size_t i = 0; i < bodies.size(); ++i) EXPECT_NEAR(bodies[i]->velocity().x, cases[i].expectVx, 1e-4f) << i;
}

TEST_F(PhysicsTest, MassChangeKeepsTheBodyConsistent) {
  physics->SetGravity({0, 0, 0});
  GameObject* o = Box("Box", {0, 0, 0}, {1, 1, 1}, true, 1);
  auto* b = o->GetComponent<Rigidbody>();
  Step(1);
  b->SetMass(1000);
  b->AddForce({0, 0, 1000}, ForceMode::Impulse);
  b->AddTorque({0, 1000, 0}, ForceMode::Impulse);
  Step(1);
  EXPECT_NEAR(b->velocity().z, 1.0f, 1e-4f);
  // Inertia of a unit cube of mass 1000 is 1000/6: the same torque impulse turns it at 6 rad/s.
  EXPECT_NEAR(b->angularVelocity().y, 6.0f, 0.05f);
}

TEST_F(PhysicsTest, BodyWithoutMotionRidesItsMovingParent) {
  GameObject* ball = world.CreateObject("CannonBall");
  GameObject* rider = Box("Rider", {0, 0, 0}, {0.5f, 0.5f, 0.5f}, true);
  rider->transform().SetParent(&ball->transform(), false);
  rider->GetComponent<Rigidbody>()->SetUseGravity(false);
  for (int i = 1; i <= 10; ++i) {
    ball->transform().SetPosition({0.3f * static_cast<float>(i), 0, 0});
    Step();
  }
  EXPECT_NEAR(rider->transform().position().x, 3.0f, 1e-4f);
  EXPECT_NEAR(rider->transform().localPosition().x, 0.0f, 1e-4f);
}

TEST_F(PhysicsTest, RagdollChildBodiesKeepTheirOwnPoses) {
  // A parent body and a child body both simulated: the child's world pose comes from Bullet,
  // not from riding the parent.
  Floor();
  GameObject* hips = Box("Hips", {0, 2, 0}, {0.5f, 0.5f, 0.5f}, true);
  GameObject* leg = Box("Leg", {0, 0, 0}, {0.3f, 0.3f, 0.3f}, false);
  leg->transform().SetParent(&hips->transform(), false);
  leg->transform().SetLocalPosition({1.5f, 0, 0});
  leg->AddComponent<Rigidbody>()->SetUseGravity(false);
  Step(30);
  EXPECT_LT(hips->transform().position().y, 1.0f);          // fell to the floor
  EXPECT_NEAR(leg->transform().position().y, 2.0f, 1e-3f);  // floats where it was
}

}  // namespace
}  // namespace wf::test
