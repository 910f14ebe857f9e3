/*
 * Maps each mesh's address to its GL buffers and rebuilds their contents when the mesh's version
 * differs from the one uploaded. Entries hold only a weak reference, so the cache does not keep
 * meshes alive; Sweep has to be called to drop entries of dead ones. A reference returned by Get
 * is good until its entry is swept.
 */
#include "platform/render/GpuMeshCache.h"

#include <epoxy/gl.h>

#include <vector>

namespace wf {

GpuMeshCache::~GpuMeshCache() {
  for (auto& [mesh, e] : _entries) Free(e);
}

void GpuMeshCache::Free(Entry& e) {
  if (e.vao) glDeleteVertexArrays(1, &e.vao);
  if (e.vbo) glDeleteBuffers(1, &e.vbo);
  if (e.ibo) glDeleteBuffers(1, &e.ibo);
  // Resetting the ids to zero makes Get generate new objects and keeps a second Free harmless.
  e = Entry();
}

const GpuMeshCache::Entry& GpuMeshCache::Get(const std::shared_ptr<const Mesh>& mesh) {
  Entry& e = _entries[mesh.get()];
  // A new mesh at a freed mesh's address is a different mesh.
  if (e.vao && e.owner.expired()) Free(e);
  if (e.vao && e.version == mesh->version()) return e;
  if (!e.vao) {
    glGenVertexArrays(1, &e.vao);
    glGenBuffers(1, &e.vbo);
    glGenBuffers(1, &e.ibo);
  }
  e.owner = mesh;
  e.version = mesh->version();
  const auto& v = mesh->vertices();
  const auto& n = mesh->normals();
  std::vector<float> interleaved;
  interleaved.reserve(v.size() * 6);
  for (size_t i = 0; i < v.size(); ++i) {
    // Vertices without a normal get straight up, so each one fills six floats and the stride
    // holds.
    glm::vec3 normal = i < n.size() ? n[i] : glm::vec3(0, 1, 0);
    interleaved.insert(interleaved.end(), {v[i].x, v[i].y, v[i].z, normal.x, normal.y, normal.z});
  }
  glBindVertexArray(e.vao);
  glBindBuffer(GL_ARRAY_BUFFER, e.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)), interleaved.data(),
               GL_DYNAMIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
  // The vertex array records this binding, so it must be bound while e.vao is.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, e.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->indices().size() * sizeof(uint32_t)),
               mesh->indices().data(), GL_DYNAMIC_DRAW);
  e.indexCount = static_cast<int>(mesh->indices().size());
  // Unbound so that later index buffer bindings do not change this mesh's array.
  glBindVertexArray(0);
  return e;
}

void GpuMeshCache::Sweep() {
  for (auto it = _entries.begin(); it != _entries.end();) {
    if (it->second.owner.expired()) {
      Free(it->second);
      // erase returns the next entry, so the iterator advances only in the other branch.
      it = _entries.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace wf
