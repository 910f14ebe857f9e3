// GpuMeshCache: the GL copies of meshes (vertex array, vertex and index buffers), uploaded on
// first use and again when a mesh's version changes; entries of meshes that are gone are freed.
#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "platform/render/Mesh.h"

namespace wf {

class GpuMeshCache {
 public:
  struct Entry {
    unsigned vao = 0, vbo = 0, ibo = 0;
    int indexCount = 0;
    uint64_t version = 0;
    std::weak_ptr<const Mesh> owner;
  };

  GpuMeshCache() = default;
  ~GpuMeshCache();
  GpuMeshCache(const GpuMeshCache&) = delete;
  GpuMeshCache& operator=(const GpuMeshCache&) = delete;

  // The vertex array for the mesh (position at 0, normal at 1), current with its contents.
  const Entry& Get(const std::shared_ptr<const Mesh>& mesh);
  // Frees the GL copies of meshes nobody holds any more.
  void Sweep();
  size_t size() const { return _entries.size(); }

 private:
  static void Free(Entry& e);
  std::unordered_map<const Mesh*, Entry> _entries;
};

}  // namespace wf
