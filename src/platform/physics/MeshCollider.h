// MeshCollider: the convex hull of a set of points in the object's local space (a mesh piece's
// vertices, given at run time or in asset data).
#pragma once
#include <vector>

#include "platform/physics/Collider.h"
#include "platform/scene/BlockPool.h"

namespace wf {

class MeshCollider final : public Collider {
  WF_COMPONENT(MeshCollider)
 public:
  // Pooled room: a part breaking off copies its mesh's points in while playing.
  using Points = std::vector<glm::vec3, ScenePoolAllocator<glm::vec3>>;
  const Points& vertices() const { return _vertices; }
  void SetVertices(const std::vector<glm::vec3>& v);

 protected:
  btCollisionShape* MakeShape(const glm::vec3& scale) const override;
  float Volume(const glm::vec3& scale) const override;

 private:
  Points _vertices;
};

}  // namespace wf
