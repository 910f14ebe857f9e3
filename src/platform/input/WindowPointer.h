// WindowPointer: turns the window's mouse and touch events into primary-pointer events: the left
// mouse button, or the first finger down until it lifts. Converts from the window's top-left
// points to screen pixels with the origin at the bottom-left. Keeps which finger is primary.
#pragma once
#include <cstdint>

union SDL_Event;

namespace wf {

class PointerInput;

class WindowPointer {
 public:
  // Feeds input when e is a pointer event; returns whether it was one. windowWidth/Height are
  // the window's size in the units mouse events use (points; pixels differ on dense screens).
  bool Handle(const SDL_Event& e, PointerInput& input, int windowWidth, int windowHeight);

 private:
  bool _mouseDown = false;
  bool _fingerDown = false;
  int64_t _finger = 0;
  float _lastX = 0, _lastY = 0;
};

}  // namespace wf
