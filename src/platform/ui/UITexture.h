// UITexture: a picture a UI image can show: a texture the renderer made (its id is 0 until it
// has been drawn, and stays 0 in headless runs, where the image falls back to its shape), its
// size in pixels and the name of what it shows.
#pragma once
#include <cstdint>
#include <string>

namespace wf {

struct UITexture {
  std::string name;
  int width = 0;
  int height = 0;
  uintptr_t id = 0;      // the GPU texture, 0 while not drawn
  bool bottomUp = true;  // row 0 is the picture's bottom row (offscreen renders are)
};

}  // namespace wf
