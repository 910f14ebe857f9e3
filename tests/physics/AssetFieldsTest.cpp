// Physics components built from asset data: field names, references between them, layer names,
// and a clear error for a bad field.
#include <gtest/gtest.h>

#include "PhysicsTestKit.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/SpringJoint.h"
#include "platform/scene/Assets.h"

namespace wf::test {
namespace {

TEST(PhysicsAssetTest, ComponentsReadTheirFieldsAndReferences) {
  // The table is set before the prefab text is read and built, so that the name Human1 can turn
  // into layer 20.
  Layers::SetTable(TestLayers());
  AssetDatabase db(WEBFLING_SOURCE_ASSETS);
  std::vector<std::string> errors;
  auto prefab = db.AddPrefabFromText("Hanging", R"({
    "name": "Hanging", "layer": "Human1",
    "components": [
      {"type": "Rigidbody", "isKinematic": true},
      {"type": "SpringJoint", "connectedBody": "Body", "spring": 45, "damper": 2,
       "maxDistance": 0.5, "breakForce": 300, "connectedAnchor": [0, 0.2, 0]}
    ],
    "children": [
      {"name": "Body", "transform": {"position": [0, -1, 0]},
       "components": [
         {"type": "Rigidbody", "mass": 3, "useGravity": false, "constraints": 56, "drag": 0.5},
         {"type": "CapsuleCollider", "radius": 0.2, "height": 1.2, "direction": 2,
          "center": [0, 0.1, 0], "isTrigger": false}
       ]}
    ]})",
                                     errors);
  // The message is evaluated on failure alone, so front() is not called on an empty list.
  ASSERT_TRUE(errors.empty()) << errors.front();
  World world(&db);
  world.AddSystem<PhysicsWorld>(TestLayers());
  GameObject* o = world.Instantiate(*prefab);
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(o->layer(), 20);
  auto* body = o->transform().Find("Body")->gameObject().GetComponent<Rigidbody>();
  EXPECT_FLOAT_EQ(body->mass(), 3);
  EXPECT_FALSE(body->useGravity());
  // 56 is 8 + 16 + 32, the mask that BodyTest.cpp shows to freeze position z and rotation x and y.
  EXPECT_EQ(body->constraints(), 56);
  auto* cap = body->GetComponent<CapsuleCollider>();
  EXPECT_EQ(cap->direction(), 2);
  EXPECT_FLOAT_EQ(cap->height(), 1.2f);
  auto* spring = o->GetComponent<SpringJoint>();
  // The joint names Body by path although that child comes later in the text, so the reference has
  // to be resolved to the built child's own Rigidbody.
  EXPECT_EQ(spring->connectedBody(), body);
  EXPECT_FLOAT_EQ(spring->spring(), 45);
  EXPECT_FLOAT_EQ(spring->breakForce(), 300);
  EXPECT_TRUE(o->GetComponent<Rigidbody>()->isKinematic());
  // One frame lets the physics world run before the collider is asked for the body it belongs to.
  world.Frame(0.02f);
  EXPECT_EQ(cap->attachedRigidbody(), body);
}

TEST(PhysicsAssetTest, UnknownFieldIsReportedWithItsObjectAndField) {
  AssetDatabase db(WEBFLING_SOURCE_ASSETS);
  std::vector<std::string> errors;
  db.AddPrefabFromText("Bad", R"({"name": "Bad", "components": [{"type": "BoxCollider", "sise": [1, 1, 1]}]})",
                       errors);
  World world(&db);
  // The bad field may be reported while the text is read or later when components are built; with
  // no error so far, the build is run and its errors are taken over from the context.
  if (errors.empty()) {
    auto prefab = db.FindPrefab("Bad");
    ASSERT_NE(prefab, nullptr);
    LoadContext ctx(&db, "Bad");
    BuildTemplate(world, *prefab, nullptr, ctx);
    errors = ctx.errors();
  }
  ASSERT_FALSE(errors.empty());
  EXPECT_NE(errors.front().find("sise"), std::string::npos) << errors.front();
}

}  // namespace
}  // namespace wf::test
