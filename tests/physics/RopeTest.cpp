// Ropes: the particle rope passes through its attachments and follows a retargeted one; the
// simulated rope's bodies hold together as a chain and expose their points.
#include "PhysicsTestKit.h"
#include "platform/physics/Rope.h"
#include "platform/physics/SimulatedRope.h"

namespace wf::test {
namespace {

TEST_F(PhysicsTest, ParticleRopePassesThroughItsAttachmentsAndFollowsNewTargets) {
  GameObject* start = world.CreateObject("Start");
  GameObject* mid = world.CreateObject("Way");
  GameObject* end = world.CreateObject("End");
  GameObject* respawned = world.CreateObject("End2");
  start->transform().SetPosition({0, 5, 0});
  mid->transform().SetPosition({2, 5, 0});
  end->transform().SetPosition({4, 3, 0});
  respawned->transform().SetPosition({0, 0, 6});
  GameObject* o = world.CreateObject("Web");
  auto* rope = o->AddComponent<Rope>();
  rope->AddAttachment(&start->transform());
  rope->AddAttachment(&mid->transform());
  rope->AddAttachment(&end->transform());
  rope->SetSegmentsPerSpan(4);
  world.Frame(1.0f / 60.0f);
  const auto& pts = rope->RenderPoints();
  ASSERT_EQ(pts.size(), 11u);
  EXPECT_EQ(pts.front(), start->transform().position());
  EXPECT_EQ(pts[5], mid->transform().position());
  EXPECT_EQ(pts.back(), end->transform().position());
  // Taut: every point lies near the straight spans.
  EXPECT_NEAR(pts[2].y, 5.0f, 0.02f);

  rope->SetAttachmentTarget(2, &respawned->transform());
  EXPECT_EQ(rope->GetAttachmentTarget(2), &respawned->transform());
  for (int i = 0; i < 30; ++i) world.Frame(1.0f / 60.0f);
  EXPECT_EQ(rope->RenderPoints().back(), respawned->transform().position());
  // A destroyed target lets its end go: it falls.
  world.Destroy(respawned);
  world.Frame(1.0f / 60.0f);
  for (int i = 0; i < 30; ++i) world.Frame(1.0f / 60.0f);
  EXPECT_LT(rope->RenderPoints().back().y, -0.1f);
}

TEST_F(PhysicsTest, SimulatedRopeIsAChainOfBodiesOnItsLayer) {
  GameObject* o = world.CreateObject("MissRope");
  o->SetLayer(10);
  o->transform().SetPosition({0, 10, 0});
  auto* rope = o->AddComponent<SimulatedRope>();
  ASSERT_EQ(rope->pointCount(), 12u);
  EXPECT_EQ(rope->GetPoint(3)->gameObject().layer(), 10);
  rope->GetPoint(0)->SetIsKinematic(true);  // the game holds the first point
  for (size_t i = 1; i < rope->pointCount(); ++i) rope->GetPoint(i)->SetVelocity({0, 0, 8});
  Step(60);
  const auto& pts = rope->RenderPoints();
  ASSERT_EQ(pts.size(), 12u);
  for (size_t i = 1; i < pts.size(); ++i) EXPECT_LT(glm::distance(pts[i], pts[i - 1]), 0.3f) << i;
  EXPECT_LT(pts.back().y, 9.0f);  // it hangs down from the held point
  EXPECT_NEAR(pts.front().y, 10.0f, 1e-4f);
}

}  // namespace
}  // namespace wf::test
