// Renderer, the pause screen: the last frame dimmed under a title and a hint, shown in the
// window only (the offscreen target and its screenshots keep the game's frame).
#include <imgui.h>

#include <algorithm>

#include "platform/render/Renderer.h"
#include "platform/render/RendererGl.h"
#include "platform/render/Window.h"

namespace wf {

void Renderer::PresentPaused(const std::string& title, const std::string& hint) {
  if (!ok() || !_drewFrame) return;
  _window.MakeCurrent();
  int w = std::max(1, _window.width()), h = std::max(1, _window.height());
  ImGuiIO& io = ImGui::GetIO();
  io.DisplaySize = ImVec2(static_cast<float>(w), static_cast<float>(h));
  if (_imguiFrameOpen) ImGui::EndFrame();
  ImGui::NewFrame();
  ImDrawList* dl = ImGui::GetForegroundDrawList();
  dl->AddRectFilled(ImVec2(0, 0), ImVec2(static_cast<float>(w), static_cast<float>(h)), IM_COL32(10, 14, 24, 150));
  ImFont* font = ImGui::GetFont();
  auto centred = [&](const std::string& text, float size, float y, ImU32 colour) {
    ImVec2 extent = font->CalcTextSizeA(size, 1e9f, 0, text.c_str());
    dl->AddText(font, size, ImVec2((w - extent.x) * 0.5f, y - extent.y * 0.5f), colour, text.c_str());
  };
  float unit = std::min(w, h) / 540.0f;
  centred(title, 72 * unit, h * 0.45f, IM_COL32(255, 255, 255, 255));
  centred(hint, 30 * unit, h * 0.45f + 70 * unit, IM_COL32(220, 226, 240, 255));
  ImGui::Render();
  _imguiFrameOpen = false;
  _gl->Present(w, h);
  _gl->imgui.Draw(ImGui::GetDrawData(), w, h);
  _window.SwapBuffers();
}

}  // namespace wf
