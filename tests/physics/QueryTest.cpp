// Casts: nearest hit, all hits in order, layer masks, triggers, distance, hit data, and a
// capsule with coinciding ends acting as a sphere.
#include "PhysicsTestKit.h"

namespace wf::test {
namespace {

class QueryTest : public PhysicsTest {
 protected:
  GameObject* nearBox;
  GameObject* farBox;
  GameObject* zone;
  void SetUp() override {
    // Along +z from the origin: a trigger at 3, a box on layer A at 5, a body on layer C at 10.
    zone = Box("Zone", {0, 0, 3}, {2, 2, 0.5f}, false);
    zone->GetComponent<Collider>()->SetIsTrigger(true);
    nearBox = Box("Near", {0, 0, 5}, {2, 2, 1}, false, 1, 8);
    farBox = Box("Far", {0, 0, 10}, {2, 2, 1}, true, 1, 10);
    farBox->GetComponent<Rigidbody>()->SetIsKinematic(true);
  }
};

struct CastCase {
  const char* name;
  uint32_t mask;
  QueryTriggers triggers;
  float maxDistance;
  const char* expect;  // nearest hit's object, or "" for none
  float distance;
};

TEST_F(QueryTest, RaysHonourMasksTriggersAndDistance) {
  const CastCase cases[] = {
      {"everything, triggers", ALL_LAYERS, QueryTriggers::Collide, 100, "Zone", 2.75f},
      {"everything, no triggers", ALL_LAYERS, QueryTriggers::Ignore, 100, "Near", 4.5f},
      {"project default hits triggers", ALL_LAYERS, QueryTriggers::UseGlobal, 100, "Zone", 2.75f},
      {"mask skips A", ~(1u << 8), QueryTriggers::Ignore, 100, "Far", 9.5f},
      {"mask only A", 1u << 8, QueryTriggers::Collide, 100, "Near", 4.5f},
      {"too short", ALL_LAYERS, QueryTriggers::Ignore, 4.0f, "", 0},
      {"empty mask", 0, QueryTriggers::Collide, 100, "", 0},
  };
  for (const CastCase& c : cases) {
    SCOPED_TRACE(c.name);
    RaycastHit hit;
    const bool found = physics->Raycast({0, 0, 0}, {0, 0, 1}, hit, c.maxDistance, c.mask, c.triggers);
    ASSERT_EQ(found, c.expect[0] != 0);
    if (!found) continue;
    EXPECT_EQ(hit.collider->gameObject().name(), c.expect);
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    EXPECT_NEAR(hit.point.z, c.distance, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
  }
}

TEST_F(QueryTest, AllHitsComeNearestFirstWithTheirBodies) {
  auto hits = physics->RaycastAll({0, 0, 0}, {0, 0, 1}, 100, ALL_LAYERS, QueryTriggers::Collide);
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[0].collider->gameObject().name(), "Zone");
  EXPECT_EQ(hits[1].collider->gameObject().name(), "Near");
  EXPECT_EQ(hits[2].collider->gameObject().name(), "Far");
  EXPECT_EQ(hits[1].rigidbody, nullptr);  // static: no body
  EXPECT_EQ(hits[2].rigidbody, farBox->GetComponent<Rigidbody>());
  EXPECT_EQ(hits[2].transform, &farBox->transform());
}

TEST_F(QueryTest, SphereAndCapsuleCastsSweepTheirVolume) {
  // Off the boxes' edge by 1.2: a ray misses, a sphere of radius 0.5 touches.
  RaycastHit hit;
  EXPECT_FALSE(physics->Raycast({1.2f, 0, 0}, {0, 0, 1}, hit, 100, ALL_LAYERS, QueryTriggers::Ignore));
  ASSERT_TRUE(physics->SphereCast({1.2f, 0, 0}, 0.5f, {0, 0, 1}, hit, 100, ALL_LAYERS, QueryTriggers::Ignore));
  EXPECT_EQ(hit.collider->gameObject().name(), "Near");
  EXPECT_GT(hit.distance, 3.5f);
  EXPECT_LT(hit.distance, 4.5f);

  RaycastHit asCapsule;
  ASSERT_TRUE(physics->CapsuleCast({1.2f, 0, 0}, {1.2f, 0, 0}, 0.5f, {0, 0, 1}, asCapsule, 100, ALL_LAYERS,
                                   QueryTriggers::Ignore));
  EXPECT_EQ(asCapsule.collider, hit.collider);
  EXPECT_NEAR(asCapsule.distance, hit.distance, 1e-4f);

  // A tall capsule whose lower end passes under the boxes still meets them.
  ASSERT_TRUE(
      physics->CapsuleCast({0, -3, 0}, {0, -0.5f, 0}, 0.3f, {0, 0, 1}, hit, 100, 1u << 8, QueryTriggers::Ignore));
  EXPECT_EQ(hit.collider->gameObject().name(), "Near");
}

TEST_F(QueryTest, BodyPartsAreHitAsTheirColliderWithTheBodysTransform) {
  GameObject* root = world.CreateObject("Root");
  root->transform().SetPosition({0, 5, 0});
  root->AddComponent<Rigidbody>()->SetIsKinematic(true);
  GameObject* arm = world.CreateObject("Arm", &root->transform());
  arm->transform().SetLocalPosition({2, 0, 0});
  arm->AddComponent<SphereCollider>()->SetRadius(0.5f);
  RaycastHit hit;
  ASSERT_TRUE(physics->Raycast({2, 5, -5}, {0, 0, 1}, hit));
  EXPECT_EQ(&hit.collider->gameObject(), arm);
  EXPECT_EQ(hit.transform, &root->transform());
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
}

TEST_F(QueryTest, ClosestPointOnBounds) {
  const Collider* c = nearBox->GetComponent<Collider>();
  const glm::vec3 p = c->ClosestPointOnBounds({5, 0.5f, 5});
  EXPECT_NEAR(p.x, 1.0f, 0.05f);  // the box's face (and Bullet's small margin)
  EXPECT_NEAR(p.y, 0.5f, 1e-5f);
  const glm::vec3 inside = c->ClosestPointOnBounds({0.2f, 0.1f, 5});
  EXPECT_NEAR(glm::distance(inside, glm::vec3(0.2f, 0.1f, 5)), 0.0f, 1e-5f);
}

}  // namespace
}  // namespace wf::test
