// MeshCollider: the convex hull of a set of points in the object's local space (a mesh piece's
// vertices, given at run time or in asset data).
#pragma once
#include <vector>

#include "platform/physics/Collider.h"

namespace wf {

class MeshCollider final : public Collider {
  WF_COMPONENT(MeshCollider)
 public:
  const std::vector<glm::vec3>& vertices() const { return _vertices; }
  void SetVertices(std::vector<glm::vec3> v);

 protected:
  btCollisionShape* MakeShape(const glm::vec3& scale) const override;
  float Volume(const glm::vec3& scale) const override;

 private:
  std::vector<glm::vec3> _vertices;
};

}  // namespace wf
