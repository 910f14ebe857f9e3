/*
 * Translates SDL mouse, touch and focus events into events of one pointer, in screen pixels with y
 * up. Handle returns true when it fed an event. The flags for mouse and finger let whichever went
 * down first hold the pointer until it goes up, and the other's events are ignored meanwhile.
 */
#include "platform/input/WindowPointer.h"

#include <SDL.h>

#include "platform/input/PointerInput.h"

namespace wf {

bool WindowPointer::Handle(const SDL_Event& e, PointerInput& input, int windowWidth, int windowHeight) {
  const float sw = static_cast<float>(input.screenWidth());
  const float sh = static_cast<float>(input.screenHeight());
  // An unknown window size falls back to the screen size, which makes the scale 1 and avoids
  // dividing by zero.
  const float ww = windowWidth > 0 ? static_cast<float>(windowWidth) : sw;
  const float wh = windowHeight > 0 ? static_cast<float>(windowHeight) : sh;
  auto feed = [&](PointerAction a, float x, float y) {
    // Kept for the release on focus loss, which carries no position of its own.
    _lastX = x;
    _lastY = y;
    input.Feed({a, x, y});
    return true;
  };
  // With a 540 by 960 screen and a 270 by 480 window, mouse (135, 120) becomes (270, 720).
  auto fromMouse = [&](PointerAction a, int x, int y) { return feed(a, x * sw / ww, sh - y * sh / wh); };
  auto fromFinger = [&](PointerAction a, const SDL_TouchFingerEvent& f) {
    return feed(a, f.x * sw, (1.0f - f.y) * sh);  // fingers come normalised, top-left origin
  };

  switch (e.type) {
    // SDL also reports touches as mouse events; those carry SDL_TOUCH_MOUSEID and are skipped
    // so that one finger does not read as two pointers.
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || _fingerDown) return false;
      _mouseDown = true;
      return fromMouse(PointerAction::Down, e.button.x, e.button.y);
    case SDL_MOUSEBUTTONUP:
      // A release whose press was refused is dropped here, since _mouseDown was never set.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !_mouseDown) return false;
      _mouseDown = false;
      return fromMouse(PointerAction::Up, e.button.x, e.button.y);
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID || _fingerDown) return false;
      return fromMouse(PointerAction::Move, e.motion.x, e.motion.y);
    case SDL_FINGERDOWN:
      if (_fingerDown || _mouseDown) return false;
      _fingerDown = true;
      // Motion and release are matched against this id, so a second finger can neither drag nor
      // release the pointer.
      _finger = e.tfinger.fingerId;
      return fromFinger(PointerAction::Down, e.tfinger);
    case SDL_FINGERMOTION:
      if (!_fingerDown || e.tfinger.fingerId != _finger) return false;
      return fromFinger(PointerAction::Move, e.tfinger);
    case SDL_FINGERUP:
      if (!_fingerDown || e.tfinger.fingerId != _finger) return false;
      _fingerDown = false;
      return fromFinger(PointerAction::Up, e.tfinger);
    case SDL_WINDOWEVENT:
      // The button-up of a drag that leaves a window losing focus never arrives.
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && (_mouseDown || _fingerDown)) {
        // With both flags cleared, a button-up or finger-up that does come later is refused and
        // cannot feed a second Up.
        _mouseDown = _fingerDown = false;
        return feed(PointerAction::Up, _lastX, _lastY);
      }
      return false;
    default:
      return false;
  }
}

}  // namespace wf
