// Renderer: draws the main camera's view into an offscreen target each frame (the main light's
// shadow map, the sky, meshes instanced by mesh, then transparent meshes back to front, then
// particle billboards), runs the overlay
// passes inside the Dear ImGui frame it owns, shows the result in the window and writes
// requested screenshots. Visibility and will-render steps run as in the headless renderer.
#pragma once
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/Drawable.h"
#include "platform/render/VisibilityPass.h"
#include "platform/scene/Color.h"
#include "platform/scene/Ref.h"
#include "platform/scene/WorldSystem.h"

namespace wf {

class Window;
class Drawable;
class Camera;
struct MeshDraw;
class TemplatePictureRenderer;

class Renderer : public WorldSystem {
 public:
  static constexpr float FONT_SIZE = 48;  // large, so UI text scales down cleanly

  // The window's context must be current; the window outlives the renderer.
  explicit Renderer(Window& window);
  ~Renderer() override;

  // False when GL setup failed (error() says why); the renderer then draws nothing.
  bool ok() const { return _error.empty(); }
  const std::string& error() const { return _error; }

  // Runs after the 3D scene, inside the ImGui frame (draw into ImGui's draw lists).
  void AddOverlayPass(std::function<void()> pass);
  // Writes a PNG of frame atFrame (World frame count, from 1); 0 = the last frame drawn,
  // written when the world shuts down.
  void RequestScreenshot(std::string path, uint64_t atFrame = 0);
  bool screenshotPending() const { return !_screenshotPath.empty(); }
  // Empty unless the last screenshot failed.
  const std::string& screenshotError() const { return _screenshotError; }
  // Writes the last drawn frame now.
  bool WriteScreenshot(const std::string& path, std::string& error);
  // The last drawn frame, RGBA, top row first.
  std::vector<uint8_t> ReadPixels(int& width, int& height);
  // The same of the window's framebuffer: what it was last shown, where its surface keeps that
  // after the swap (the offscreen video driver's does).
  std::vector<uint8_t> ReadWindowPixels(int& width, int& height);

  // Hemisphere ambient: lit surfaces facing up get sky, facing down ground.
  void SetAmbient(const Color& sky, const Color& ground);
  // Shows the last frame dimmed, with a title and a hint under it, in the window.
  void PresentPaused(const std::string& title, const std::string& hint);
  // Show each frame in the window (off: draw offscreen only).
  void SetPresent(bool on) { _present = on; }
  // Off: frames run the visibility steps as without a renderer and draw nothing (frames whose
  // picture nobody sees, such as a stage settling before its preview is taken).
  void SetDrawing(bool on) { _drawing = on; }

  // The drawables of the last frame, as handles: one destroyed since reads as none.
  const std::vector<Ref<Drawable>>& visible() const { return _visibleRefs; }
  size_t visibleCount() const { return _visibleRefs.size(); }
  // GL draw calls and state changes (programs, vertex arrays, textures, blend and depth
  // switches) of the last frame, the shadow and sky passes included.
  int drawCalls() const { return _drawCalls; }
  int stateChanges() const { return _stateChanges; }
  // CPU seconds the last frame's scene took to cull, collect, sort and submit, GL calls included
  // (with a software GL those run the vertex shaders too).
  double submitSeconds() const { return _submitSeconds; }
  // The part of it before the first GL draw: culling, collecting, sorting, the instance upload.
  double prepareSeconds() const { return _prepareSeconds; }
  // Where the last frame's render step went, in seconds of wall-clock time.
  struct FrameSeconds {
    double pictures = 0;  // template pictures drawn for the UI
    double scene = 0;     // as submitSeconds()
    double overlay = 0;   // the overlay passes building the UI's draw lists
    double ui = 0;        // the UI's draw
    double present = 0;   // shown in the window (a software GL finishes rasterising here)
  };
  const FrameSeconds& frameSeconds() const { return _frameSeconds; }
  // The main light's shadow pass (on by default; off to measure what it costs).
  void SetShadows(bool on) { _shadows = on; }
  // Benchmarks: wait for the GPU before each frame, so submitSeconds() holds no wait for it.
  void SetFinishBeforeSubmit(bool on) { _finishBeforeSubmit = on; }
  // The context is OpenGL ES.
  bool gles() const;

  void BeginFrame(World& world) override;
  void Render(World& world) override;
  void Shutdown(World& world) override;

 private:
  struct Gl;
  // The frame's light and sky colours.
  struct ScenePalette {
    bool hasLight = false;
    glm::vec3 lightDirection{0, -1, 0}, lightColor{0.0f};
    glm::vec3 zenith{0.0f}, horizon{0.0f}, ground{0.0f};
  };
  void DrawScene(World& world);
  ScenePalette MakePalette(World& world, const Camera& camera) const;
  // One instanced draw per run of the same mesh, from instance firstInstance on.
  void DrawRuns(const std::vector<const MeshDraw*>& list, size_t firstInstance);
  // False (and nothing drawn) without a main light or with shadows off.
  bool DrawShadowPass(const std::vector<const MeshDraw*>& opaque, const Camera& camera, const ScenePalette& p,
                      glm::mat4& lightViewProjection);
  void DrawSky(const glm::mat4& viewProjection, const glm::vec3& eye, const ScenePalette& p);
  // lightViewProjection: the shadow map's, or none when no shadow pass ran.
  void UseMeshProgram(const glm::mat4& viewProjection, const glm::vec3& eye, const ScenePalette& p,
                      const glm::mat4* lightViewProjection);
  void TakePendingScreenshot();

  Window& _window;
  std::unique_ptr<Gl> _gl;
  std::unique_ptr<TemplatePictureRenderer> _pictures;  // UI pictures of templates
  std::string _error;
  std::vector<std::function<void()>> _overlays;
  VisibilityPass _pass;
  std::vector<Drawable*> _visible;
  std::string _screenshotPath;
  uint64_t _screenshotFrame = 0;
  std::string _screenshotError;
  Color _skyAmbient = Color(0.42f, 0.45f, 0.52f);
  Color _groundAmbient = Color(0.22f, 0.2f, 0.2f);
  bool _present = true;
  bool _drawing = true;
  bool _imguiFrameOpen = false;
  bool _drewFrame = false;
  int _drawCalls = 0;
  int _stateChanges = 0;
  double _submitSeconds = 0;
  double _prepareSeconds = 0;
  FrameSeconds _frameSeconds;
  std::chrono::steady_clock::time_point _submitStart;
  bool _shadows = true;
  bool _finishBeforeSubmit = false;
  // Taken at the end of each frame, while the drawables surely exist.
  std::vector<Ref<Drawable>> _visibleRefs;
};

}  // namespace wf
