// MeshFilter: holds the mesh its object's MeshRenderer draws: a shared primitive named in data
// ("box", "sphere", "capsule", "cylinder", "plane", "quad") or a mesh made by code.
#pragma once
#include <memory>

#include "platform/render/Mesh.h"
#include "platform/scene/Reflection.h"

namespace wf {

class MeshFilter : public Component {
  WF_COMPONENT(MeshFilter)

 public:
  const std::shared_ptr<const Mesh>& mesh() const { return _mesh; }
  void SetMesh(std::shared_ptr<const Mesh> m) { _mesh = std::move(m); }

 private:
  std::shared_ptr<const Mesh> _mesh;
};

// Field reader: a mesh field names a primitive.
void ReadValue(std::shared_ptr<const Mesh>& out, const AssetValue& v, LoadContext& ctx);

}  // namespace wf
