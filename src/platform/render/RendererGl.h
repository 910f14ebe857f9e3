// Renderer's GL objects and the per-instance layout, shared by the renderer's source files.
#pragma once
#include <epoxy/gl.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/render/GlProgram.h"
#include "platform/render/GpuMeshCache.h"
#include "platform/render/ImGuiRenderer.h"
#include "platform/render/RenderQueue.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/Renderer.h"
#include "platform/render/ShadowMap.h"
#include "platform/render/SurfaceTextures.h"

namespace wf {

namespace render_detail {

// One mesh instance as the vertex shader reads it (attributes 2–10).
struct Instance {
  // Column by column, as glm stores it. The struct is 33 floats with no padding: model at byte 0,
  // color at 64, params at 80, normal at 96, 132 bytes in all. BindInstances depends on this
  // layout.
  float model[16];
  float color[4];
  float params[4];  // lit, surface layer, flash, unused
  float normal[9];  // the inverse transpose of the model's 3 x 3 part, made once per instance
};
inline constexpr GLsizei INSTANCE_STRIDE = sizeof(Instance);

// Two four-float attributes: the centre with the size in the fourth place, then the colour at byte
// 16.
struct BillboardInstance {
  float positionSize[4];
  float color[4];
};

inline Instance MakeInstance(const MeshDraw& d) {
  Instance in;
  const float* m = &d.model[0][0];
  std::copy(m, m + 16, in.model);
  in.color[0] = d.color.r;
  in.color[1] = d.color.g;
  in.color[2] = d.color.b;
  in.color[3] = d.color.a;
  in.params[0] = d.lit ? 1.0f : 0.0f;
  in.params[1] = static_cast<float>(d.surface);
  in.params[2] = d.flash;
  in.params[3] = 0;
  // Normals need the inverse transpose to stay perpendicular under uneven scaling: a scale of (2,
  // 1, 1) gives (0.5, 1, 1). The 3 x 3 part must be invertible, so no axis may have a scale of 0.
  glm::mat3 n = glm::transpose(glm::inverse(glm::mat3(d.model)));
  const float* np = &n[0][0];
  std::copy(np, np + 9, in.normal);
  return in;
}

}  // namespace render_detail

struct Renderer::Gl {
  using Instance = render_detail::Instance;
  using BillboardInstance = render_detail::BillboardInstance;

  RenderTarget target;
  GpuMeshCache meshes;
  GlProgram meshProgram, billboardProgram, depthProgram, skyProgram;
  ShadowMap shadow;
  bool shadowOk = false;
  SurfaceTextures surfaces;
  ImGuiRenderer imgui;
  // A name of 0 means not created, which is how the names stay when setup stops early.
  unsigned instanceBuffer = 0;
  unsigned quadVao = 0, quadVbo = 0, billboardBuffer = 0;
  RenderQueue queue;
  // These point into queue.meshes and are stale once the queue is cleared or refilled.
  std::vector<const MeshDraw*> opaque, transparent;  // sort buffers, kept between frames
  std::vector<uint32_t> order;
  std::vector<Instance> instances;
  std::vector<BillboardInstance> billboards;

  ~Gl() {
    if (instanceBuffer) glDeleteBuffers(1, &instanceBuffer);
    if (quadVbo) glDeleteBuffers(1, &quadVbo);
    if (billboardBuffer) glDeleteBuffers(1, &billboardBuffer);
    if (quadVao) glDeleteVertexArrays(1, &quadVao);
  }

  // Shows the offscreen frame in the window (its framebuffer is the target's size).
  void Present(int windowWidth, int windowHeight) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    imgui.DrawTexture(target.colorTexture(), windowWidth, windowHeight);
  }

  // Points the bound vertex array's instance attributes at instances [first, …).
  void BindInstances(size_t first) const {
    // The attribute pointers below capture this binding, and they are stored in the bound vertex
    // array, so the mesh's array must be bound first.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    // Shifting the pointers selects the starting instance without a base-instance draw call, which
    // core OpenGL ES lacks. For first = 3 the base is 3 * 132 = 396 bytes.
    size_t base = first * sizeof(Instance);
    // A 4 x 4 matrix takes four attribute slots, one per column: slots 2 to 5 at bytes 0, 16, 32
    // and 48 of the instance.
    for (int col = 0; col < 4; ++col) {
      glEnableVertexAttribArray(2 + col);
      glVertexAttribPointer(2 + col, 4, GL_FLOAT, GL_FALSE, render_detail::INSTANCE_STRIDE,
                            reinterpret_cast<void*>(base + offsetof(Instance, model) + col * 4 * sizeof(float)));
      glVertexAttribDivisor(2 + col, 1);
    }
    glEnableVertexAttribArray(6);
    glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, render_detail::INSTANCE_STRIDE,
                          reinterpret_cast<void*>(base + offsetof(Instance, color)));
    glVertexAttribDivisor(6, 1);
    glEnableVertexAttribArray(7);
    glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, render_detail::INSTANCE_STRIDE,
                          reinterpret_cast<void*>(base + offsetof(Instance, params)));
    glVertexAttribDivisor(7, 1);
    // The normal matrix fills slots 8 to 10 with three floats each, at bytes 96, 108 and 120.
    for (int col = 0; col < 3; ++col) {
      glEnableVertexAttribArray(8 + col);
      glVertexAttribPointer(8 + col, 3, GL_FLOAT, GL_FALSE, render_detail::INSTANCE_STRIDE,
                            reinterpret_cast<void*>(base + offsetof(Instance, normal) + col * 3 * sizeof(float)));
      glVertexAttribDivisor(8 + col, 1);
    }
  }
};

}  // namespace wf
