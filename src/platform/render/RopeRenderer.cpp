/*
 * Turns a list of points into a lit tube mesh and queues it for drawing. worldBounds and Collect
 * both start with GatherPoints, which refills the shared _scratch and _drawRadius, so neither
 * depends on the other having run first. Collect then passes those to BuildTube, which overwrites
 * the one mesh this component keeps and hands to the queue.
 */
#include "platform/render/RopeRenderer.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "platform/scene/GameObject.h"

namespace wf {

void RopeRenderer::Describe(ComponentFields<RopeRenderer>& f) {
  f.Inherit<Drawable>()
      .Field("radius", &RopeRenderer::_radius)
      .Field("sides", &RopeRenderer::_sides)
      .Field("points", &RopeRenderer::_points);
}
WF_REGISTER_COMPONENT(RopeRenderer)

const IPointSource* RopeRenderer::Source() const {
  for (auto& c : gameObject().components())
    if (auto* s = dynamic_cast<const IPointSource*>(c.get())) return s;
  return nullptr;
}

void RopeRenderer::GatherPoints() {
  _scratch.clear();
  float sourceRadius = 0.05f;
  // A point source on the same object wins over the listed transforms, which are then ignored.
  // Listed transforms that no longer resolve are skipped, so the tube joins their neighbours
  // directly.
  if (const IPointSource* s = Source()) {
    _scratch = s->RenderPoints();
    sourceRadius = s->RenderRadius();
  } else {
    for (auto& t : _points)
      if (Transform* p = t.Get()) _scratch.push_back(p->position());
  }
  _drawRadius = _radius > 0 ? _radius : sourceRadius;
}

Bounds RopeRenderer::worldBounds() {
  GatherPoints();
  Bounds b;
  // One point makes no tube, so the bounds stay empty just as BuildTube leaves the mesh empty.
  if (_scratch.size() < 2) return b;
  for (auto& p : _scratch) b.Encapsulate(p);
  b.Expand(_drawRadius);
  return b;
}

void RopeRenderer::Collect(RenderQueue& queue, const glm::vec3&) {
  GatherPoints();
  BuildTube(_scratch, _drawRadius, std::max(3, _sides), *_mesh);
  if (_mesh->indices().empty()) return;
  // The vertices are built around the gathered positions themselves, so the model matrix is the
  // identity; the object's own transform must not be applied again.
  queue.meshes.push_back(MakeDraw(_mesh, glm::mat4(1.0f)));
}

void RopeRenderer::BuildTube(const std::vector<glm::vec3>& input, float radius, int sides, Mesh& out) {
  std::vector<glm::vec3> pts;
  // Repeated points are dropped because a zero-length step has no direction to normalise.
  for (const glm::vec3& p : input)
    if (pts.empty() || glm::distance(pts.back(), p) > 1e-5f) pts.push_back(p);
  if (pts.size() < 2) {
    out.Clear();
    return;
  }
  std::vector<glm::vec3> v, n;
  std::vector<uint32_t> idx;
  v.reserve(pts.size() * sides);
  n.reserve(pts.size() * sides);
  glm::vec3 normal(0.0f);
  for (size_t i = 0; i < pts.size(); ++i) {
    glm::vec3 a = pts[i > 0 ? i - 1 : i], b = pts[i + 1 < pts.size() ? i + 1 : i];
    glm::vec3 tangent = glm::normalize(b - a);
    // Carry the previous ring's normal along the curve so the tube does not twist.
    if (i == 0) {
      // The cross product needs an axis well away from the tangent: a vertical rope, tangent (0,
      // 1, 0), takes x instead of y.
      glm::vec3 ref = std::abs(tangent.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
      normal = glm::normalize(glm::cross(tangent, ref));
    } else {
      glm::vec3 projected = normal - glm::dot(normal, tangent) * tangent;
      if (glm::length(projected) < 1e-6f) {
        glm::vec3 ref = std::abs(tangent.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
        projected = glm::cross(tangent, ref);
      }
      normal = glm::normalize(projected);
    }
    glm::vec3 binormal = glm::cross(tangent, normal);
    for (int s = 0; s < sides; ++s) {
      float ang = glm::two_pi<float>() * s / sides;
      glm::vec3 radial = normal * std::cos(ang) + binormal * std::sin(ang);
      v.push_back(pts[i] + radial * radius);
      n.push_back(radial);
    }
  }
  uint32_t ring = static_cast<uint32_t>(sides);
  for (uint32_t i = 0; i + 1 < pts.size(); ++i)
    for (uint32_t s = 0; s < ring; ++s) {
      // The modulo closes the ring: with 8 sides, s = 7 joins vertex 7 back to vertex 0. Three
      // points then give 24 vertices and 2 * 8 * 6 = 96 indices.
      uint32_t a = i * ring + s, b = i * ring + (s + 1) % ring;
      uint32_t c = a + ring, d = b + ring;
      for (uint32_t k : {a, c, b, b, c, d}) idx.push_back(k);
    }
  out.Set(std::move(v), std::move(idx), std::move(n));
}

}  // namespace wf
