// ImGuiRenderer: draws Dear ImGui's draw data with GL (the overlay: retained UI and developer
// windows). It owns the font texture and its own program and buffers.
#pragma once
#include <string>

#include "platform/render/GlProgram.h"

struct ImDrawData;

namespace wf {

class ImGuiRenderer {
 public:
  ImGuiRenderer() = default;
  ~ImGuiRenderer();
  ImGuiRenderer(const ImGuiRenderer&) = delete;
  ImGuiRenderer& operator=(const ImGuiRenderer&) = delete;

  // Needs the ImGui context with its fonts added; builds the font texture.
  bool Init(std::string& error);
  // Draws into the bound framebuffer of the given size in pixels.
  void Draw(const ImDrawData* data, int framebufferWidth, int framebufferHeight);
  // Covers the bound framebuffer with a texture of its size (rows bottom first, as GL draws
  // them), unblended: how the window shows the offscreen frame. A framebuffer blit would do,
  // but a software GL builds the blit's shaders anew at every start, and this program's come
  // from its shader cache.
  void DrawTexture(unsigned texture, int framebufferWidth, int framebufferHeight);

 private:
  static void PointAttributes(unsigned firstVertex);
  GlProgram _program;
  unsigned _vao = 0, _vbo = 0, _ibo = 0, _fontTexture = 0;
};

}  // namespace wf
