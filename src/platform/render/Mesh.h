// Mesh: triangles on the CPU side (positions, normals, indices) with their bounds. Primitives
// (box, sphere, capsule, cylinder, plane, quad) are shared, made once; procedural meshes are
// filled by code. The renderer uploads a mesh again whenever its version changes.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/scene/Bounds.h"

namespace wf {

class Mesh {
 public:
  // A shared primitive by name (a unit box and sphere, a capsule and a cylinder 2
  // high and 1 across on y, a 10 x 10 plane facing +y, a unit quad facing -z); none if unknown.
  static std::shared_ptr<const Mesh> Primitive(std::string_view name);
  static const std::vector<std::string>& PrimitiveNames();

  const std::vector<glm::vec3>& vertices() const { return _vertices; }
  const std::vector<glm::vec3>& normals() const { return _normals; }
  const std::vector<uint32_t>& indices() const { return _indices; }
  const Bounds& bounds() const { return _bounds; }
  uint64_t version() const { return _version; }
  const std::string& name() const { return _name; }
  void SetName(std::string n) { _name = std::move(n); }

  // Replaces the triangles; normals are recomputed (smooth) when none or the wrong count are given.
  void Set(std::vector<glm::vec3> vertices, std::vector<uint32_t> indices, std::vector<glm::vec3> normals = {});
  void Clear();
  // Averages face normals at shared vertices.
  void RecalculateNormals();
  void RecalculateBounds();

  static Mesh MakeBox(const glm::vec3& size);
  static Mesh MakeSphere(float radius, int slices = 24, int stacks = 16);
  static Mesh MakeCapsule(float radius, float height, int slices = 24, int stacks = 16);
  static Mesh MakeCylinder(float radius, float height, int slices = 24);
  static Mesh MakePlane(float size, int divisions = 10);
  static Mesh MakeQuad();

 private:
  std::string _name;
  std::vector<glm::vec3> _vertices;
  std::vector<glm::vec3> _normals;
  std::vector<uint32_t> _indices;
  Bounds _bounds;
  uint64_t _version = 0;
};

}  // namespace wf
