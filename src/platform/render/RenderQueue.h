// RenderQueue: what the visible renderers of one frame ask to draw, as plain data (mesh
// instances and billboards), so that renderers stay free of GL and the drawing can batch.
#pragma once
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/scene/Color.h"

namespace wf {

struct MeshDraw {
  std::shared_ptr<const Mesh> mesh;
  glm::mat4 model{1.0f};
  Color color;
  bool lit = true;
  Surface surface = Surface::None;
  float flash = 0;  // 0..1 towards white, over the lighting
};

struct Billboard {
  glm::vec3 position{0.0f};
  float size = 1;
  Color color;
};

struct RenderQueue {
  std::vector<MeshDraw> meshes;
  std::vector<Billboard> billboards;
  void Clear() {
    meshes.clear();
    billboards.clear();
  }
};

}  // namespace wf
