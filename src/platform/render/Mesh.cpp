/*
 * Stores triangle data with its bounds and a version counter, and builds the primitive shapes. The
 * Make functions fill local position, normal and index lists through the helpers AddFace, Revolve
 * and AddDisc, which append to the lists so that parts can be combined, and Finish hands the
 * result to Mesh::Set. Primitive wraps these builders in a cache guarded by a mutex, so a name is
 * built on first request and shared afterwards.
 */
#include "platform/render/Mesh.h"

#include <cmath>
#include <map>
#include <mutex>

#include <glm/gtc/constants.hpp>

namespace wf {

void Mesh::Set(std::vector<glm::vec3> vertices, std::vector<uint32_t> indices, std::vector<glm::vec3> normals) {
  _vertices = std::move(vertices);
  _indices = std::move(indices);
  _normals = std::move(normals);
  if (_normals.size() != _vertices.size()) RecalculateNormals();
  RecalculateBounds();
  // RecalculateNormals has already raised the version when it ran, so one Set can move it by two.
  // Compare versions for difference, not for a step of one.
  ++_version;
}

void Mesh::Clear() {
  _vertices.clear();
  _normals.clear();
  _indices.clear();
  _bounds = Bounds();
  ++_version;
}

void Mesh::RecalculateNormals() {
  _normals.assign(_vertices.size(), glm::vec3(0.0f));
  // The bound ignores an incomplete triangle at the end: with 7 indices, i takes 0 and 3, and the
  // last index is left out.
  for (size_t i = 0; i + 2 < _indices.size(); i += 3) {
    uint32_t a = _indices[i], b = _indices[i + 1], c = _indices[i + 2];
    // A triangle with an index out of range adds nothing to the normals, but it stays in _indices.
    if (a >= _vertices.size() || b >= _vertices.size() || c >= _vertices.size()) continue;
    // Left unnormalised on purpose of the sum: its length is twice the triangle's area, so larger
    // triangles weigh more in a shared vertex's normal.
    glm::vec3 n = glm::cross(_vertices[b] - _vertices[a], _vertices[c] - _vertices[a]);
    _normals[a] += n;
    _normals[b] += n;
    _normals[c] += n;
  }
  for (auto& n : _normals) {
    float len = glm::length(n);
    // A vertex that no triangle uses, or whose face normals cancel out, gets straight up instead
    // of a division by zero.
    n = len > 1e-12f ? n / len : glm::vec3(0, 1, 0);
  }
  ++_version;
}

// Starts again from default bounds, so earlier vertices no longer count. Unlike
// RecalculateNormals, it leaves _version alone.
void Mesh::RecalculateBounds() {
  _bounds = Bounds();
  for (auto& v : _vertices) _bounds.Encapsulate(v);
}

namespace {

// Adds one flat face (four corners, counter-clockwise seen from outside) with its own normal.
void AddFace(std::vector<glm::vec3>& v, std::vector<glm::vec3>& n, std::vector<uint32_t>& idx, const glm::vec3& c0,
             const glm::vec3& c1, const glm::vec3& c2, const glm::vec3& c3, const glm::vec3& normal) {
  // Taken before the corners are added, so the indices refer to this face: the second face of a
  // box starts at 4 and uses 4, 5, 6, 4, 6, 7.
  uint32_t base = static_cast<uint32_t>(v.size());
  for (const glm::vec3* c : {&c0, &c1, &c2, &c3}) {
    v.push_back(*c);
    n.push_back(normal);
  }
  for (uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) idx.push_back(base + k);
}

// A surface of revolution about y: one ring per profile point (radius, height, normal).
struct ProfilePoint {
  float radius, y;
  glm::vec2 normal;  // (radial, y)
};
// Sweeps the profile around y and joins neighbouring rings with two triangles per slice. Profile
// points must run from bottom to top for the triangles to face outwards, and their normals must
// not be zero, since they are normalised. Two points with 24 slices give 50 vertices and 144
// indices.
void Revolve(const std::vector<ProfilePoint>& profile, int slices, std::vector<glm::vec3>& v,
             std::vector<glm::vec3>& n, std::vector<uint32_t>& idx) {
  uint32_t base = static_cast<uint32_t>(v.size());
  for (const ProfilePoint& p : profile) {
    // The inclusive bound repeats the first position at the seam, so a ring has slices + 1
    // vertices and a + 1 below never has to wrap around.
    for (int s = 0; s <= slices; ++s) {
      float a = glm::two_pi<float>() * s / slices;
      glm::vec3 radial(std::cos(a), 0, std::sin(a));
      v.push_back(radial * p.radius + glm::vec3(0, p.y, 0));
      n.push_back(glm::normalize(radial * p.normal.x + glm::vec3(0, p.normal.y, 0)));
    }
  }
  uint32_t ring = static_cast<uint32_t>(slices + 1);
  // Written as r + 1 < size because size() - 1 would wrap to a huge value for an empty profile.
  for (uint32_t r = 0; r + 1 < profile.size(); ++r)
    for (uint32_t s = 0; s < static_cast<uint32_t>(slices); ++s) {
      uint32_t a = base + r * ring + s, b = a + ring;
      for (uint32_t k : {a, b, a + 1, a + 1, b, b + 1}) idx.push_back(k);
    }
}

// Appends a triangle fan with its own rim vertices, so the flat normal (0, ny, 0) isn't shared
// with the side of a cylinder.
void AddDisc(float radius, float y, float ny, int slices, std::vector<glm::vec3>& v, std::vector<glm::vec3>& n,
             std::vector<uint32_t>& idx) {
  uint32_t centre = static_cast<uint32_t>(v.size());
  v.push_back({0, y, 0});
  n.push_back({0, ny, 0});
  for (int s = 0; s <= slices; ++s) {
    float a = glm::two_pi<float>() * s / slices;
    v.push_back({std::cos(a) * radius, y, std::sin(a) * radius});
    n.push_back({0, ny, 0});
  }
  // The rim starts at centre + 1. With 24 slices the last triangle ends at centre + 25, the
  // repeated first rim point.
  for (uint32_t s = 0; s < static_cast<uint32_t>(slices); ++s)
    for (uint32_t k : {centre, centre + 1 + s, centre + 2 + s}) idx.push_back(k);
}

Mesh Finish(std::vector<glm::vec3> v, std::vector<glm::vec3> n, std::vector<uint32_t> idx, const char* name) {
  Mesh m;
  // Set takes the indices before the normals. The builders supply one normal per vertex, so Set
  // keeps them and hard edges aren't smoothed.
  m.Set(std::move(v), std::move(idx), std::move(n));
  m.SetName(name);
  return m;
}

}  // namespace

Mesh Mesh::MakeBox(const glm::vec3& size) {
  glm::vec3 h = size * 0.5f;
  std::vector<glm::vec3> v, n;
  std::vector<uint32_t> idx;
  for (int axis = 0; axis < 3; ++axis)
    for (float sign : {1.0f, -1.0f}) {
      glm::vec3 normal(0.0f);
      normal[axis] = sign;
      glm::vec3 u(0.0f), w(0.0f);
      // The other two axes are found by cycling: for axis 1 (y), u points along z and w along x.
      // Scaled by h, they become the half edges of the face.
      u[(axis + 1) % 3] = 1;
      w[(axis + 2) % 3] = 1;
      glm::vec3 c = normal * h, du = u * h, dw = w * h;
      AddFace(v, n, idx, c - du - dw, c + du - dw, c + du + dw, c - du + dw, normal);
    }
  return Finish(std::move(v), std::move(n), std::move(idx), "box");
}

Mesh Mesh::MakeSphere(float radius, int slices, int stacks) {
  std::vector<ProfilePoint> profile;
  for (int i = 0; i <= stacks; ++i) {
    // Runs from -90 to 90 degrees, bottom pole to top; with 16 stacks, i = 8 is the equator.
    // stacks is the divisor, so it must be at least 1.
    float phi = glm::pi<float>() * i / stacks - glm::half_pi<float>();
    profile.push_back({radius * std::cos(phi), radius * std::sin(phi), {std::cos(phi), std::sin(phi)}});
  }
  std::vector<glm::vec3> v, n;
  std::vector<uint32_t> idx;
  Revolve(profile, slices, v, n, idx);
  return Finish(std::move(v), std::move(n), std::move(idx), "sphere");
}

Mesh Mesh::MakeCapsule(float radius, float height, int slices, int stacks) {
  // Half the straight middle part, as height includes both caps: radius 0.5 and height 2 give 0.5,
  // so the top is at 0.5 + 0.5 = 1. If height is below twice the radius this is 0 and the shape
  // becomes a sphere of that radius, taller than asked.
  float half = std::max(0.0f, height * 0.5f - radius);
  std::vector<ProfilePoint> profile;
  int cap = std::max(2, stacks / 2);
  for (int i = 0; i <= cap; ++i) {  // lower hemisphere, bottom up
    float phi = glm::half_pi<float>() * i / cap - glm::half_pi<float>();
    profile.push_back({radius * std::cos(phi), -half + radius * std::sin(phi), {std::cos(phi), std::sin(phi)}});
  }
  // Starts at the equator again, at the other height, so the strip Revolve makes between the two
  // equator rings is the straight side.
  for (int i = 0; i <= cap; ++i) {  // upper hemisphere
    float phi = glm::half_pi<float>() * i / cap;
    profile.push_back({radius * std::cos(phi), half + radius * std::sin(phi), {std::cos(phi), std::sin(phi)}});
  }
  std::vector<glm::vec3> v, n;
  std::vector<uint32_t> idx;
  Revolve(profile, slices, v, n, idx);
  return Finish(std::move(v), std::move(n), std::move(idx), "capsule");
}

Mesh Mesh::MakeCylinder(float radius, float height, int slices) {
  float h = height * 0.5f;
  std::vector<glm::vec3> v, n;
  std::vector<uint32_t> idx;
  Revolve({{radius, -h, {1, 0}}, {radius, h, {1, 0}}}, slices, v, n, idx);
  AddDisc(radius, h, 1, slices, v, n, idx);
  AddDisc(radius, -h, -1, slices, v, n, idx);
  return Finish(std::move(v), std::move(n), std::move(idx), "cylinder");
}

Mesh Mesh::MakePlane(float size, int divisions) {
  std::vector<glm::vec3> v, n;
  std::vector<uint32_t> idx;
  // divisions must be at least 1. A size of 10 with 10 divisions gives a step of 1 starting at -5.
  float step = size / divisions, start = -size * 0.5f;
  for (int z = 0; z <= divisions; ++z)
    for (int x = 0; x <= divisions; ++x) {
      v.push_back({start + x * step, 0, start + z * step});
      n.push_back({0, 1, 0});
    }
  uint32_t row = static_cast<uint32_t>(divisions + 1);
  for (uint32_t z = 0; z < static_cast<uint32_t>(divisions); ++z)
    for (uint32_t x = 0; x < static_cast<uint32_t>(divisions); ++x) {
      // Vertices are stored row by row: with 10 divisions a row holds 11, so the cell x = 2, z = 1
      // has a = 13 and b = 24.
      uint32_t a = z * row + x, b = a + row;
      for (uint32_t k : {a, b, a + 1, a + 1, b, b + 1}) idx.push_back(k);
    }
  return Finish(std::move(v), std::move(n), std::move(idx), "plane");
}

Mesh Mesh::MakeQuad() {
  std::vector<glm::vec3> v, n;
  std::vector<uint32_t> idx;
  AddFace(v, n, idx, {-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}, {0, 0, -1});
  return Finish(std::move(v), std::move(n), std::move(idx), "quad");
}

const std::vector<std::string>& Mesh::PrimitiveNames() {
  static const std::vector<std::string> names = {"box", "sphere", "capsule", "cylinder", "plane", "quad"};
  return names;
}

std::shared_ptr<const Mesh> Mesh::Primitive(std::string_view name) {
  // Process-wide: primitives are immutable and shared by every world.
  static std::mutex lock;
  // std::less<> lets find take the string_view without building a string.
  static std::map<std::string, std::shared_ptr<const Mesh>, std::less<>> cache;
  // Held while the mesh is built too, so two threads can't both make the same primitive.
  std::lock_guard<std::mutex> guard(lock);
  if (auto it = cache.find(name); it != cache.end()) return it->second;
  std::shared_ptr<Mesh> made;
  // "cube" is an alias that PrimitiveNames doesn't list. It is cached under its own key, so it is
  // a separate instance from "box".
  if (name == "box" || name == "cube")
    made = std::make_shared<Mesh>(MakeBox(glm::vec3(1)));
  else if (name == "sphere")
    made = std::make_shared<Mesh>(MakeSphere(0.5f));
  else if (name == "capsule")
    made = std::make_shared<Mesh>(MakeCapsule(0.5f, 2.0f));
  else if (name == "cylinder")
    made = std::make_shared<Mesh>(MakeCylinder(0.5f, 2.0f));
  else if (name == "plane")
    made = std::make_shared<Mesh>(MakePlane(10.0f));
  else if (name == "quad")
    made = std::make_shared<Mesh>(MakeQuad());
  else
    return nullptr;
  cache.emplace(std::string(name), made);
  return made;
}

}  // namespace wf
