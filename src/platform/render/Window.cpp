/*
 * Owns the SDL window and its GL context and turns SDL's event queue into one summary per poll.
 * Open starts video, makes the window, then a context, falling back from OpenGL 3.3 core to ES
 * 3.0. UpdateSize keeps two sizes, in window points and in drawable pixels, and their ratio scales
 * the mouse for ImGui. A failed Open leaves its reason in _error, and the destructor releases
 * whatever is still held.
 */
#include "platform/render/Window.h"

#include <SDL.h>
#include <imgui.h>

#include <cstdlib>
#include <cstring>

#include "platform/log/Log.h"

namespace wf {

Window::~Window() {
  // Reverse order of creation: the context goes before its window, the window before the video
  // subsystem.
  if (_context) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(_context));
  if (_window) SDL_DestroyWindow(_window);
  if (_ownsVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool Window::Open(const Options& o) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    _error = std::string("no video: ") + SDL_GetError();
    return false;
  }
  // Set at once, so the destructor balances the init even when a later step of Open fails.
  _ownsVideo = true;
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  const char* driver = SDL_GetCurrentVideoDriver();
  // Without a display SDL may settle on a driver that draws nowhere; that is headless unless
  // it was asked for (SDL_VIDEODRIVER=offscreen renders with no display on purpose).
  if ((!asked || !*asked) && driver && (!std::strcmp(driver, "offscreen") || !std::strcmp(driver, "dummy"))) {
    _error = "no display";
    return false;
  }
  // These apply to windows created afterwards, so they come before SDL_CreateWindow.
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (o.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (o.hidden) flags |= SDL_WINDOW_HIDDEN;
  _window =
      SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height, flags);
  if (!_window) {
    _error = std::string("cannot open a window: ") + SDL_GetError();
    return false;
  }
  // refuseCore skips the core attempt and so forces the fallback; it has no effect when ES was
  // asked for from the start.
  bool made = !(o.refuseCore && !o.gles) && CreateContext(o.gles);
  if (!made && !o.gles) {
    // Read before the second attempt can replace SDL's message.
    const std::string why = o.refuseCore ? "refused on purpose" : SDL_GetError();
    Log::Info("no OpenGL 3.3 core context (" + why + "): trying OpenGL ES 3.0");
    made = CreateContext(true);
  }
  if (!made) {
    _error = std::string("no OpenGL 3.3 core or ES 3.0 context: ") + SDL_GetError();
    SDL_DestroyWindow(_window);
    _window = nullptr;
    return false;
  }
  SDL_GL_MakeCurrent(_window, static_cast<SDL_GLContext>(_context));
  SDL_GL_SetSwapInterval(o.vsync ? 1 : 0);
  // The offscreen driver ignores the asked size for the drawable until told again.
  SDL_SetWindowSize(_window, o.width, o.height);
  UpdateSize();
  return true;
}

bool Window::CreateContext(bool gles) {
  // SDL reads these when it creates the context, so each attempt sets all three again.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
  _context = SDL_GL_CreateContext(_window);
  _gles = gles;
  return _context != nullptr;
}

void Window::ToggleFullscreen() {
  if (!_window) return;
  // The mask includes the plain fullscreen bit, so either kind of fullscreen switches back to
  // windowed.
  bool full = (SDL_GetWindowFlags(_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(_window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  UpdateSize();
}

void Window::UpdateSize() {
  SDL_GetWindowSize(_window, &_windowWidth, &_windowHeight);
  SDL_GL_GetDrawableSize(_window, &_pixelWidth, &_pixelHeight);
  if (_pixelWidth <= 0 || _pixelHeight <= 0) {
    _pixelWidth = _windowWidth;
    _pixelHeight = _windowHeight;
  }
}

void Window::MakeCurrent() {
  if (_window) SDL_GL_MakeCurrent(_window, static_cast<SDL_GLContext>(_context));
}

void Window::SwapBuffers() {
  if (_window) SDL_GL_SwapWindow(_window);
}

// Developer overlays (ImGui windows) take the mouse straight from SDL, in top-left points
// scaled to drawable pixels.
void Window::FeedImGuiMouse(const SDL_Event& ev) {
  if (!ImGui::GetCurrentContext()) return;
  // For an 800 point wide window with 1600 pixels the factor is 2, so a click at x = 100 lands at
  // 200.
  float sx = _windowWidth > 0 ? static_cast<float>(_pixelWidth) / _windowWidth : 1.0f;
  float sy = _windowHeight > 0 ? static_cast<float>(_pixelHeight) / _windowHeight : 1.0f;
  ImGuiIO& io = ImGui::GetIO();
  if (ev.type == SDL_MOUSEMOTION) io.MousePos = ImVec2(ev.motion.x * sx, ev.motion.y * sy);
  if ((ev.type == SDL_MOUSEBUTTONDOWN || ev.type == SDL_MOUSEBUTTONUP) && ev.button.button == SDL_BUTTON_LEFT) {
    io.MousePos = ImVec2(ev.button.x * sx, ev.button.y * sy);
    io.MouseDown[0] = ev.type == SDL_MOUSEBUTTONDOWN;
  }
}

// Drains the queue, so flags of several events add up: a quick loss and return of focus sets both
// focusLost and focusGained, while _focused keeps the last state.
WindowEvents Window::PollEvents() {
  WindowEvents out;
  SDL_Event ev;
  while (SDL_PollEvent(&ev)) {
    if (_hook) _hook(ev);  // the pointer (mouse or first touch) goes to the input layer here
    switch (ev.type) {
      case SDL_QUIT:
        out.quit = _quit = true;
        break;
      case SDL_WINDOWEVENT:
        if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
          out.focusLost = true;
          _focused = false;
        } else if (ev.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
          out.focusGained = true;
          _focused = true;
        } else if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
          out.resized = true;
          UpdateSize();
        } else if (ev.window.event == SDL_WINDOWEVENT_CLOSE) {
          out.quit = _quit = true;
        }
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
      case SDL_MOUSEMOTION:
        if (ev.type == SDL_MOUSEBUTTONUP) out.pointerUp = true;
        FeedImGuiMouse(ev);
        break;
      case SDL_FINGERUP:
        out.pointerUp = true;
        break;
      case SDL_KEYDOWN:
        // Key repeat would toggle fullscreen over and over while f is held.
        if (ev.key.repeat) break;
        if (ev.key.keysym.sym == SDLK_ESCAPE)
          out.quit = _quit = true;
        else if (ev.key.keysym.sym == SDLK_p)
          out.pauseKey = true;
        else if (ev.key.keysym.sym == SDLK_f) {
          ToggleFullscreen();
          // Reported at once, as ToggleFullscreen has already read the sizes again.
          out.resized = true;
        }
        break;
      default:
        break;
    }
  }
  return out;
}

}  // namespace wf
