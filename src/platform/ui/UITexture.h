// UITexture: a picture a UI image can show: a texture the renderer made (its id is 0 until it
// has been drawn, and stays 0 in headless runs, where the image falls back to its shape), its
// size in pixels and the name of what it shows.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace wf {

struct UITexture {
  std::string name;
  int width = 0;
  int height = 0;
  uintptr_t id = 0;      // the GPU texture, 0 while not drawn
  bool bottomUp = true;  // row 0 is the picture's bottom row (offscreen renders are)
  // Set by the renderer while it holds the picture back for a later frame: draws it at once.
  // Whoever is about to show the texture calls DrawNow first.
  std::function<void()> drawNow;

  void DrawNow() const {
    if (id == 0 && drawNow) drawNow();
  }
};

}  // namespace wf
