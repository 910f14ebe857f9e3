// Primitive meshes and the rope tube: sizes, outward normals, tube radius and frames.
#include <gtest/gtest.h>

#include "platform/render/Mesh.h"
#include "platform/render/RopeRenderer.h"

namespace wf {
namespace {

// Builds primitives by name and checks their bounds, indices and normals against a table of
// expected boxes, then builds tubes into meshes the test supplies and checks them ring by ring.
// The tube checks depend on the vertex layout: rings follow one another, so side s of a ring is at
// ring * sides + s. Only the mesh's own arrays are read, so no window is opened.
struct PrimitiveCase {
  const char* name;
  glm::vec3 min, max;
};

TEST(MeshTest, PrimitivesHaveTheirSizeAndOutwardNormals) {
  const PrimitiveCase cases[] = {
      {"box", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
      {"sphere", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
      {"capsule", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
      {"cylinder", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
      {"plane", {-5, 0, -5}, {5, 0, 5}},
  };
  for (const auto& c : cases) {
    auto m = Mesh::Primitive(c.name);
    ASSERT_TRUE(m) << c.name;
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(m->bounds().min[k], c.min[k], 1e-4f) << c.name;
      EXPECT_NEAR(m->bounds().max[k], c.max[k], 1e-4f) << c.name;
    }
    ASSERT_EQ(m->normals().size(), m->vertices().size()) << c.name;
    ASSERT_EQ(m->indices().size() % 3, 0u) << c.name;
    for (uint32_t i : m->indices()) ASSERT_LT(i, m->vertices().size()) << c.name;
    // A flat plane through the origin has no outside: a normal along y dotted with a vertex at y =
    // 0 gives 0 either way up.
    if (std::string(c.name) == "plane") continue;
    for (size_t i = 0; i < m->vertices().size(); ++i) {
      EXPECT_NEAR(glm::length(m->normals()[i]), 1.0f, 1e-4f) << c.name;
      // Convex and centred: every normal points away from the centre.
      EXPECT_GE(glm::dot(m->normals()[i], m->vertices()[i]), -1e-4f) << c.name << " vertex " << i;
    }
  }
  EXPECT_EQ(Mesh::Primitive("box"), Mesh::Primitive("box")) << "primitives are shared";
  EXPECT_FALSE(Mesh::Primitive("teapot"));
}

TEST(MeshTest, TubeFollowsThePointsAtItsRadius) {
  std::vector<glm::vec3> pts = {{0, 0, 0}, {0, 0, 1}, {1, 0, 2}, {1, 1, 3}, {1, 1, 3} /* repeated */};
  Mesh tube;
  RopeRenderer::BuildTube(pts, 0.2f, 6, tube);
  ASSERT_EQ(tube.vertices().size(), 4u * 6u) << "repeated points collapse";
  // Four rings leave three gaps of 6 sides, two triangles each: 3 * 6 * 6 = 108 indices, with none
  // left for end caps.
  EXPECT_EQ(tube.indices().size(), 3u * 6u * 6u);
  for (size_t ring = 0; ring < 4; ++ring)
    for (size_t s = 0; s < 6; ++s) {
      size_t i = ring * 6 + s;
      // Ring and point numbers match only because the repeated point comes last; an earlier repeat
      // would shift them.
      glm::vec3 offset = tube.vertices()[i] - pts[ring];
      EXPECT_NEAR(glm::length(offset), 0.2f, 1e-5f);
      EXPECT_NEAR(glm::dot(glm::normalize(offset), tube.normals()[i]), 1.0f, 1e-4f);
    }
  // Along a straight stretch the ring does not twist: matching vertices stay parallel.
  Mesh straight;
  // Three points give three rings of 8, so the last ring starts at vertex 16.
  RopeRenderer::BuildTube({{0, 0, 0}, {0, 0, 1}, {0, 0, 2}}, 0.1f, 8, straight);
  for (size_t s = 0; s < 8; ++s)
    EXPECT_NEAR(glm::distance(straight.vertices()[s] + glm::vec3(0, 0, 2), straight.vertices()[16 + s]), 0, 1e-5f);

  Mesh none;
  RopeRenderer::BuildTube({{0, 0, 0}}, 0.1f, 8, none);
  EXPECT_TRUE(none.indices().empty());
}

}  // namespace
}  // namespace wf
