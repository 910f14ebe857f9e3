// Window: the SDL window with its OpenGL context (3.3 core, or ES 3.0 when asked or when no core
// context can be had), and the SDL event pump. It hands every
// event to a hook the app sets (pointer input is the input layer's WindowPointer) and reports
// quit, focus and resize. Outlives the renderer that draws into it.
#pragma once
#include <functional>
#include <string>

struct SDL_Window;
union SDL_Event;

namespace wf {

struct WindowEvents {
  bool quit = false;
  bool focusLost = false;
  bool focusGained = false;
  bool resized = false;
  bool pauseKey = false;   // P: pause or resume
  bool pointerUp = false;  // a mouse button or a finger was lifted
};

class Window {
 public:
  struct Options {
    int width = 540;
    int height = 960;
    std::string title = "webfling";
    bool hidden = false;  // tests and screenshots: no window on screen
    bool resizable = true;
    bool vsync = true;
    bool gles = false;  // ask for OpenGL ES 3.0 (what phones and browsers offer)
    // Tests: take the ES 3.0 fallback as if no core context could be had.
    bool refuseCore = false;
  };

  Window() = default;
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Opens the window and makes its context current. False with error() set when there is no
  // display (SDL fell back to a driver without one and none was asked for) or neither context.
  bool Open(const Options& options);
  // The context is OpenGL ES 3.0.
  bool gles() const { return _gles; }
  // Between a window and the whole screen.
  void ToggleFullscreen();
  bool isOpen() const { return _window != nullptr; }
  const std::string& error() const { return _error; }

  // Sees every SDL event (the app turns mouse and touch events into pointer input there).
  void SetEventHook(std::function<void(const SDL_Event&)> hook) { _hook = std::move(hook); }
  // Drains SDL's queue: every event goes to the hook; quit (close or Esc), focus, resize and the
  // pause key are summed up; F toggles fullscreen here.
  WindowEvents PollEvents();
  void SwapBuffers();
  void MakeCurrent();

  // Drawable size in pixels (may exceed the window size on dense displays).
  int width() const { return _pixelWidth; }
  int height() const { return _pixelHeight; }
  // Window size in points, the units SDL's mouse events use.
  int windowWidth() const { return _windowWidth; }
  int windowHeight() const { return _windowHeight; }
  bool focused() const { return _focused; }
  bool quitRequested() const { return _quit; }

 private:
  void UpdateSize();
  bool CreateContext(bool gles);
  void FeedImGuiMouse(const SDL_Event& ev);

  SDL_Window* _window = nullptr;
  void* _context = nullptr;
  std::string _error;
  std::function<void(const SDL_Event&)> _hook;
  int _pixelWidth = 0, _pixelHeight = 0;
  int _windowWidth = 0, _windowHeight = 0;
  bool _focused = true;
  bool _quit = false;
  bool _ownsVideo = false;
  bool _gles = false;
};

}  // namespace wf
