// The window's desktop keys and events, fed through SDL's queue on a hidden offscreen window:
// Esc and closing quit, P asks to pause, a lifted mouse button or finger is seen, F switches
// fullscreen and reports a resize, and held keys repeating do nothing more.
#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/render/Window.h"

namespace wf {
namespace {

SDL_Event Key(SDL_Keycode key, bool repeat = false) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = key;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}

SDL_Event OfType(Uint32 type) {
  SDL_Event e{};
  e.type = type;
  return e;
}

TEST(WindowKeys, EachEventIsSummedUp) {
  Window window;
  Window::Options o;
  o.hidden = true;
  o.vsync = false;
  if (!window.Open(o)) GTEST_SKIP() << "no window: " << window.error();
  window.PollEvents();  // whatever opening queued

  struct Case {
    const char* what;
    SDL_Event event;
    bool quit, pause, pointerUp, resized;
  };
  SDL_Event close = OfType(SDL_WINDOWEVENT);
  close.window.event = SDL_WINDOWEVENT_CLOSE;
  const Case cases[] = {
      {"P", Key(SDLK_p), false, true, false, false},
      {"P held", Key(SDLK_p, true), false, false, false, false},
      {"another key", Key(SDLK_a), false, false, false, false},
      {"mouse up", OfType(SDL_MOUSEBUTTONUP), false, false, true, false},
      {"finger up", OfType(SDL_FINGERUP), false, false, true, false},
      {"F", Key(SDLK_f), false, false, false, true},
      {"Esc", Key(SDLK_ESCAPE), true, false, false, false},
      {"close", close, true, false, false, false},
  };
  for (const Case& c : cases) {
    SDL_Event e = c.event;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    WindowEvents ev = window.PollEvents();
    EXPECT_EQ(ev.quit, c.quit) << c.what;
    EXPECT_EQ(ev.pauseKey, c.pause) << c.what;
    EXPECT_EQ(ev.pointerUp, c.pointerUp) << c.what;
    EXPECT_EQ(ev.resized, c.resized) << c.what;
    window.PollEvents();  // what the case made SDL queue (the size change after fullscreen)
  }
  EXPECT_TRUE(window.quitRequested());
}

}  // namespace
}  // namespace wf
