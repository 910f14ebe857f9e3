/*
 * Sets up a small GL pipeline for ImGui's textured, coloured triangles and plays draw data through
 * it. Init must succeed before anything is drawn: it builds the program, uploads the font atlas
 * and prepares one vertex array with its two buffers. Draw and DrawTexture both refill those same
 * buffers, so each call replaces the geometry of the one before. Texture names travel through
 * ImGui as its opaque texture ids: Init stores the font's, and Draw turns each command's id back
 * into a GL name to bind.
 */
#include "platform/render/ImGuiRenderer.h"

#include <epoxy/gl.h>
#include <imgui.h>

#include <cstddef>
#include <cstdint>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/ShaderSources.h"

namespace wf {

// Names still at zero are skipped, so a renderer whose Init never ran or failed early makes no GL
// calls here; otherwise the GL context must still be current. The ImGui context may already be
// gone; if it is not, its atlas must stop naming the deleted texture.
ImGuiRenderer::~ImGuiRenderer() {
  if (_vao) glDeleteVertexArrays(1, &_vao);
  if (_vbo) glDeleteBuffers(1, &_vbo);
  if (_ibo) glDeleteBuffers(1, &_ibo);
  if (_fontTexture) glDeleteTextures(1, &_fontTexture);
  if (ImGui::GetCurrentContext()) ImGui::GetIO().Fonts->SetTexID(nullptr);
}

// ES 3.0 and WebGL 2 have no base-vertex draws: a command's vertex offset moves the attribute
// pointers instead (the bound vertex array and buffer are ours).
void ImGuiRenderer::PointAttributes(unsigned firstVertex) {
  // The offset is in bytes. With ImGui's default 20-byte vertex, firstVertex 100 gives base 2000,
  // so positions start at 2000, texture coordinates at 2008 and colours at 2016.
  size_t base = static_cast<size_t>(firstVertex) * sizeof(ImDrawVert);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert),
                        reinterpret_cast<void*>(base + offsetof(ImDrawVert, pos)));
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert),
                        reinterpret_cast<void*>(base + offsetof(ImDrawVert, uv)));
  // Normalised, so colour bytes 0..255 reach the shader as 0..1.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ImDrawVert),
                        reinterpret_cast<void*>(base + offsetof(ImDrawVert, col)));
}

bool ImGuiRenderer::Init(std::string& error) {
  // Built first, so a failure returns before any texture or buffer has been made.
  if (!_program.Build("overlay", ShaderSources::UI_VERTEX, ShaderSources::UI_FRAGMENT, error)) return false;
  ImGuiIO& io = ImGui::GetIO();
  io.BackendRendererName = "webfling-gl3";
  // Lets ImGui split a list that outgrows 16-bit indices into commands with their own VtxOffset.
  // Draw must then honour that offset, or later commands would pick vertices from the start of the
  // list.
  io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
  unsigned char* pixels = nullptr;
  int w = 0, h = 0;
  // The atlas is coverage only: one channel, read back as white with that alpha (what ImGui's
  // RGBA copy holds), a quarter of the upload and no 16 MB conversion at start.
  io.Fonts->GetTexDataAsAlpha8(&pixels, &w, &h);
  glGenTextures(1, &_fontTexture);
  glBindTexture(GL_TEXTURE_2D, _fontTexture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
  // Atlas rows are packed at one byte per pixel. Under GL's default alignment of 4, a width that
  // is not a multiple of 4 would be read with padding, e.g. 510 as 512, and the glyphs would
  // shear.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, w, h, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
  io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(_fontTexture)));

  glGenVertexArrays(1, &_vao);
  glGenBuffers(1, &_vbo);
  glGenBuffers(1, &_ibo);
  glBindVertexArray(_vao);
  glBindBuffer(GL_ARRAY_BUFFER, _vbo);
  // The index buffer binding belongs to the bound vertex array, so this must follow
  // glBindVertexArray.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _ibo);
  for (int a = 0; a < 3; ++a) glEnableVertexAttribArray(a);
  PointAttributes(0);
  glBindVertexArray(0);
  return true;
}

void ImGuiRenderer::DrawTexture(unsigned texture, int fbWidth, int fbHeight) {
  if (fbWidth <= 0 || fbHeight <= 0) return;
  const float w = static_cast<float>(fbWidth), h = static_cast<float>(fbHeight);
  const ImU32 white = 0xffffffff;
  // Top-left first: the texture's top row is its last.
  const ImDrawVert corners[4] = {{ImVec2(0, 0), ImVec2(0, 1), white},
                                 {ImVec2(w, 0), ImVec2(1, 1), white},
                                 {ImVec2(w, h), ImVec2(1, 0), white},
                                 {ImVec2(0, h), ImVec2(0, 0), white}};
  const ImDrawIdx order[6] = {0, 1, 2, 0, 2, 3};
  // Each of these states could hide or alter part of the picture, so none is left to whatever drew
  // before; with blending off, the texture's alpha cannot let the old contents through.
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, fbWidth, fbHeight);
  _program.Use();
  // Bottom is h and top is 0, so y runs down: corner (0, 0) lands at the top left of the
  // framebuffer and (w, h) at the bottom right.
  _program.Set("uProjection", glm::ortho(0.0f, w, h, 0.0f));
  _program.Set("uTexture", 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture);
  glBindVertexArray(_vao);
  glBindBuffer(GL_ARRAY_BUFFER, _vbo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _ibo);
  glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STREAM_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof(order), order, GL_STREAM_DRAW);
  PointAttributes(0);
  glDrawElements(GL_TRIANGLES, 6, sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT, nullptr);
  glBindVertexArray(0);
}

void ImGuiRenderer::Draw(const ImDrawData* data, int fbWidth, int fbHeight) {
  if (!data || data->CmdListsCount == 0 || fbWidth <= 0 || fbHeight <= 0) return;
  // Draw data is in display units; the framebuffer may hold more pixels per unit.
  ImVec2 origin = data->DisplayPos;
  // For example, a framebuffer 1080 wide over a display 540 wide gives 2 pixels per unit. A
  // display size of zero falls back to 1 rather than dividing by it.
  float sx = data->DisplaySize.x > 0 ? fbWidth / data->DisplaySize.x : 1.0f;
  float sy = data->DisplaySize.y > 0 ? fbHeight / data->DisplaySize.y : 1.0f;

  glEnable(GL_BLEND);
  glBlendEquation(GL_FUNC_ADD);
  // Alpha has its own factors so that drawing over an opaque framebuffer leaves it opaque: source
  // alpha 0.5 over 1 gives 0.5 + 1 * 0.5 = 1, where the colour factors would give 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_SCISSOR_TEST);
  glViewport(0, 0, fbWidth, fbHeight);

  _program.Use();
  // Top-left origin, y down, as the draw lists are laid out.
  glm::mat4 proj = glm::ortho(origin.x, origin.x + data->DisplaySize.x, origin.y + data->DisplaySize.y, origin.y);
  _program.Set("uProjection", proj);
  _program.Set("uTexture", 0);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(_vao);
  glBindBuffer(GL_ARRAY_BUFFER, _vbo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _ibo);
  GLenum indexType = sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;

  for (int n = 0; n < data->CmdListsCount; ++n) {
    const ImDrawList* list = data->CmdLists[n];
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list->VtxBuffer.Size * sizeof(ImDrawVert)),
                 list->VtxBuffer.Data, GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list->IdxBuffer.Size * sizeof(ImDrawIdx)),
                 list->IdxBuffer.Data, GL_STREAM_DRAW);
    // The vertex offset the attributes now point at, which saves resetting them for each command.
    // It restarts with every list, since the previous list may have left them moved.
    unsigned pointedAt = 0;
    PointAttributes(0);
    for (int c = 0; c < list->CmdBuffer.Size; ++c) {
      const ImDrawCmd& cmd = list->CmdBuffer[c];
      if (cmd.UserCallback) {
        // ImDrawCallback_ResetRenderState is a marker value, not a real function, so it must never
        // be called.
        if (cmd.UserCallback != ImDrawCallback_ResetRenderState) cmd.UserCallback(list, &cmd);
        continue;
      }
      // With origin 0, scale 2 and fbHeight 1920, a clip rectangle from (10, 20) to (110, 70)
      // becomes (20, 40) to (220, 140), and the scissor box is x 20, y 1920 - 140 = 1780, 200 wide
      // and 100 high.
      float x1 = (cmd.ClipRect.x - origin.x) * sx, y1 = (cmd.ClipRect.y - origin.y) * sy;
      float x2 = (cmd.ClipRect.z - origin.x) * sx, y2 = (cmd.ClipRect.w - origin.y) * sy;
      // Empty or inverted rectangles show nothing, and glScissor rejects a negative size.
      if (x2 <= x1 || y2 <= y1) continue;
      // GL scissor boxes start at the bottom-left.
      glScissor(static_cast<int>(x1), static_cast<int>(fbHeight - y2), static_cast<int>(x2 - x1),
                static_cast<int>(y2 - y1));
      glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(reinterpret_cast<intptr_t>(cmd.TextureId)));
      if (cmd.VtxOffset != pointedAt) PointAttributes(pointedAt = cmd.VtxOffset);
      // IdxOffset counts indices but GL wants bytes: offset 300 with 16-bit indices is byte 600.
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(cmd.ElemCount), indexType,
                     reinterpret_cast<void*>(cmd.IdxOffset * sizeof(ImDrawIdx)));
    }
  }
  // Left on, the last command's rectangle would also clip later clears and draws.
  glDisable(GL_SCISSOR_TEST);
  glBindVertexArray(0);
}

}  // namespace wf
