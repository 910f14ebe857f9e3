/*
 * Takes each frame from visibility to the window. BeginFrame opens the ImGui frame; Render then
 * draws the scene into the offscreen target, lets the overlay passes fill the draw lists, draws
 * the UI on top, takes a screenshot that is due and presents. DrawScene collects the visible
 * drawables into a queue, sorts it and uploads the mesh instances as one buffer, which the opaque
 * and transparent draws share. A failed setup or resize sets _error, and from then on Render runs
 * just the visibility steps.
 */
#include "platform/render/Renderer.h"
#include "platform/render/RendererGl.h"
#include "platform/ui/UIFont.h"

#include <epoxy/gl.h>
#include <imgui.h>

#include <algorithm>
#include <cstddef>
#include <exception>
#include <filesystem>

#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Drawable.h"
#include "platform/render/GlProgram.h"
#include "platform/render/GpuMeshCache.h"
#include "platform/render/ImGuiRenderer.h"
#include "platform/render/Light.h"
#include "platform/render/PngWriter.h"
#include "platform/render/RenderQueue.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/ShaderSources.h"
#include "platform/render/ShadowMap.h"
#include "platform/render/SurfaceTextures.h"
#include "platform/render/TemplatePictureRenderer.h"
#include "platform/render/Window.h"
#include "platform/scene/World.h"

namespace wf {

namespace {

using render_detail::BillboardInstance;
using render_detail::Instance;
using render_detail::MakeInstance;

// Developer windows read at about 18 px with the large UI font.
constexpr float DEV_FONT_PIXELS = 18;

}  // namespace

Renderer::Renderer(Window& window)
    : _window(window), _gl(std::make_unique<Gl>()), _pictures(std::make_unique<TemplatePictureRenderer>()) {
  // The surface patterns are made on workers while the font and shaders load.
  _gl->surfaces.StartPatterns();
  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // no imgui.ini next to the binary
  // The UI's typeface with the glyph ranges labels use (punctuation, arrows…), loaded large so
  // that labels scale it down cleanly; developer windows draw it small.
  if (UIFont::LoadDefault(FONT_SIZE)) io.FontGlobalScale = DEV_FONT_PIXELS / FONT_SIZE;

  std::string err;
  // The chain stops at the first step that fails. The constructor still returns normally, so
  // callers learn of the failure from ok().
  if (!_gl->meshProgram.Build("mesh", ShaderSources::MESH_VERTEX, ShaderSources::MESH_FRAGMENT, err) ||
      !_gl->billboardProgram.Build("billboard", ShaderSources::BILLBOARD_VERTEX, ShaderSources::BILLBOARD_FRAGMENT,
                                   err) ||
      !_gl->depthProgram.Build("shadow", ShaderSources::DEPTH_VERTEX, ShaderSources::DEPTH_FRAGMENT, err) ||
      !_gl->skyProgram.Build("sky", ShaderSources::SKY_VERTEX, ShaderSources::SKY_FRAGMENT, err) ||
      !_gl->imgui.Init(err)) {
    _error = "renderer: " + err;
    Log::Error(_error);
    return;
  }
  Log::Info(std::string("renderer: ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)));
  _gl->surfaces.Create();
  // Shadows are optional: a failure here only warns and leaves _error empty, so ok() stays true.
  _gl->shadowOk = _gl->shadow.Create();
  if (!_gl->shadowOk) Log::Warning("renderer: no shadow map on this GL; drawing without shadows");
  glGenBuffers(1, &_gl->instanceBuffer);
  glGenBuffers(1, &_gl->billboardBuffer);
  glGenVertexArrays(1, &_gl->quadVao);
  glGenBuffers(1, &_gl->quadVbo);
  // Two triangles forming a unit square centred on 0: six x, y pairs, matching the six vertices
  // DrawScene draws per billboard.
  const float corners[] = {-0.5f, -0.5f, 0.5f, -0.5f, 0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, -0.5f, 0.5f};
  glBindVertexArray(_gl->quadVao);
  glBindBuffer(GL_ARRAY_BUFFER, _gl->quadVbo);
  glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
  // glVertexAttribPointer records the buffer bound at the time of the call. Attribute 0 therefore
  // stays on the corners, while 1 and 2 read billboardBuffer. DrawScene refills that same buffer,
  // so this vertex array needs no further setup.
  glBindBuffer(GL_ARRAY_BUFFER, _gl->billboardBuffer);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(BillboardInstance), nullptr);
  // A divisor of 1 advances the attribute once per instance, so all six corners of a quad see the
  // same billboard.
  glVertexAttribDivisor(1, 1);
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(BillboardInstance),
                        reinterpret_cast<void*>(offsetof(BillboardInstance, color)));
  glVertexAttribDivisor(2, 1);
  glBindVertexArray(0);
  // Clamped to 1 because a window may report a zero size, which would make an incomplete
  // framebuffer.
  if (!_gl->target.Resize(std::max(1, _window.width()), std::max(1, _window.height()))) {
    _error = "renderer: the offscreen target cannot be created";
    Log::Error(_error);
  }
}

Renderer::~Renderer() {
  if (_imguiFrameOpen) ImGui::EndFrame();
  _pictures.reset();
  _gl.reset();  // GL objects go while the ImGui context (font texture id) still exists
  ImGui::DestroyContext();
}

bool Renderer::gles() const { return !epoxy_is_desktop_gl(); }

// Passes run in the order they were added and stay for the renderer's lifetime.
void Renderer::AddOverlayPass(std::function<void()> pass) { _overlays.push_back(std::move(pass)); }

// There is one slot: a new request replaces one still pending and clears the last error.
void Renderer::RequestScreenshot(std::string path, uint64_t atFrame) {
  _screenshotPath = std::move(path);
  _screenshotFrame = atFrame;
  _screenshotError.clear();
}

void Renderer::SetAmbient(const Color& sky, const Color& ground) {
  _skyAmbient = sky;
  _groundAmbient = ground;
}

void Renderer::BeginFrame(World& world) {
  if (!ok()) return;
  int w = std::max(1, _window.width()), h = std::max(1, _window.height());
  // DrawScene sets the size again, since the window may be resized between the two steps.
  if (Camera* cam = Camera::Main(world)) cam->SetPixelSize(w, h);
  ImGuiIO& io = ImGui::GetIO();
  io.DisplaySize = ImVec2(static_cast<float>(w), static_cast<float>(h));
  io.DisplayFramebufferScale = ImVec2(1, 1);
  // ImGui requires a time step above zero, but the world's can be 0, so it gets at least 0.1 ms.
  io.DeltaTime = std::max(1e-4f, world.time().unscaledDeltaTime);
  // A frame whose render step never came is closed before the next one opens.
  if (_imguiFrameOpen) ImGui::EndFrame();
  ImGui::NewFrame();
  _imguiFrameOpen = true;
}

void Renderer::Render(World& world) {
  if (!ok() || !_drawing) {
    // Still raise the visibility steps, so the game behaves as with a working renderer.
    _pass.Run(world, Camera::Main(world), world.time().deltaTime, _visible);
    Camera::SetCurrent(nullptr);
    _visibleRefs.assign(_visible.begin(), _visible.end());
    _visible.clear();
    return;
  }
  using Clock = std::chrono::steady_clock;
  // Returns the seconds since mark and moves mark to now, so successive calls time adjoining
  // spans: readings at 0, 2 and 5 ms give 2 ms, then 3 ms.
  auto since = [](Clock::time_point& mark) {
    const Clock::time_point now = Clock::now();
    const double s = std::chrono::duration<double>(now - mark).count();
    mark = now;
    return s;
  };
  Clock::time_point mark = Clock::now();
  _window.MakeCurrent();
  _pictures->RenderPending(world);  // last frame's, before the UI that shows them is drawn
  // Waiting before the next reading puts the GPU wait into the pictures time and keeps it out of
  // the scene time.
  if (_finishBeforeSubmit) glFinish();
  _frameSeconds.pictures = since(mark);
  // The scene's timing starts at this same moment; DrawScene measures _prepareSeconds from it.
  _submitStart = mark;
  DrawScene(world);
  _submitSeconds = _frameSeconds.scene = since(mark);

  // PresentPaused or an earlier Render may have closed the frame that BeginFrame opened, and the
  // passes need an open one.
  if (!_imguiFrameOpen) ImGui::NewFrame();
  for (auto& pass : _overlays) {
    // Caught per pass, so one that throws neither stops the later passes nor skips ImGui::Render
    // below.
    try {
      pass();
    } catch (const std::exception& e) {
      ReportException(e.what(), "overlay pass");
    }
  }
  ImGui::Render();
  _imguiFrameOpen = false;
  _frameSeconds.overlay = since(mark);
  _gl->target.Bind();  // a picture the UI asked for may have been drawn elsewhere meanwhile
  _gl->imgui.Draw(ImGui::GetDrawData(), _gl->target.width(), _gl->target.height());
  _drewFrame = true;
  _frameSeconds.ui = since(mark);

  // Frame 0 stands for "at shutdown" and is left to Shutdown(). By this point the target holds
  // both scene and UI, so the picture does not depend on presenting.
  if (!_screenshotPath.empty() && _screenshotFrame != 0 && world.time().frameCount == _screenshotFrame)
    TakePendingScreenshot();
  // Restarts the clock so that writing a screenshot is not counted as present time.
  mark = Clock::now();
  if (_present) {
    _gl->Present(_window.width(), _window.height());
    _window.SwapBuffers();
  }
  _frameSeconds.present = since(mark);
}

void Renderer::Shutdown(World& world) {
  // An empty path means nothing was requested or the request has already been handled.
  if (_screenshotPath.empty()) return;
  if (_screenshotFrame != 0)
    Log::Warning("screenshot " + _screenshotPath + ": frame " + std::to_string(_screenshotFrame) +
                 " was never drawn; writing the last frame instead");
  TakePendingScreenshot();
}

void Renderer::TakePendingScreenshot() {
  std::string path = std::move(_screenshotPath);
  // Cleared before writing, so the request is used up even if the write fails and is not tried
  // again next frame. The explicit clear is needed because a moved-from string has unspecified
  // contents.
  _screenshotPath.clear();
  if (!WriteScreenshot(path, _screenshotError))
    Log::Error(_screenshotError);
  else
    Log::Info("screenshot written to " + path);
}

bool Renderer::WriteScreenshot(const std::string& path, std::string& error) {
  // Before the first finished frame the target's pixels are undefined, so there is nothing to
  // write.
  if (!ok() || !_drewFrame) {
    error = "screenshot " + path + ": no frame was drawn" + (ok() ? "" : " (" + _error + ")");
    return false;
  }
  int w = 0, h = 0;
  std::vector<uint8_t> pixels = ReadPixels(w, h);
  return PngWriter::Write(path, w, h, pixels, error);
}

std::vector<uint8_t> Renderer::ReadPixels(int& width, int& height) {
  width = _gl->target.width();
  height = _gl->target.height();
  // Callers may come between frames, when this context need not be the current one.
  _window.MakeCurrent();
  return _gl->target.ReadPixels();
}

std::vector<uint8_t> Renderer::ReadWindowPixels(int& width, int& height) {
  width = std::max(1, _window.width());
  height = std::max(1, _window.height());
  _window.MakeCurrent();
  return RenderTarget::ReadPixels(0, width, height);
}

void Renderer::DrawScene(World& world) {
  Gl& gl = *_gl;
  int w = std::max(1, _window.width()), h = std::max(1, _window.height());
  if (!gl.target.Resize(w, h)) {
    _error = "renderer: the offscreen target cannot be resized to " + std::to_string(w) + "x" + std::to_string(h);
    Log::Error(_error);
    return;
  }
  // The camera gets its size before the visibility pass, which is handed that camera.
  Camera* cam = Camera::Main(world);
  if (cam) cam->SetPixelSize(w, h);
  _pass.Run(world, cam, world.time().deltaTime, _visible);

  _drawCalls = 0;
  _stateChanges = 0;
  if (!cam) {
    gl.target.Bind();
    glClearColor(0, 0, 0, 1.0f);
    // glClear obeys the depth mask, so with writes off the old depth values would stay.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    Camera::SetCurrent(nullptr);
    return;
  }

  glm::vec3 eye = cam->transform().position();
  gl.queue.Clear();
  for (Drawable* d : _visible) d->Collect(gl.queue, eye);

  // Opaque grouped by mesh (one instanced call per mesh), then transparent back to front.
  // Kept buffers and in-place sorts: ties go by queue order (the pointers run in it), as a
  // stable sort would leave them, without its scratch allocation.
  std::vector<const MeshDraw*>& opaque = gl.opaque;
  std::vector<const MeshDraw*>& transparent = gl.transparent;
  opaque.clear();
  transparent.clear();
  // An alpha of 0.9995 counts as opaque, 0.99 as transparent. The lists point into queue.meshes,
  // so nothing may be added to the queue until the last draw, as growing it would move the
  // elements.
  for (const MeshDraw& d : gl.queue.meshes) (d.color.a < 0.999f ? transparent : opaque).push_back(&d);
  // Sorting by mesh address serves only to bring equal meshes together: A, B, A becomes two runs,
  // not three. The order of the runs themselves carries no meaning.
  std::sort(opaque.begin(), opaque.end(), [](const MeshDraw* a, const MeshDraw* b) {
    return a->mesh.get() != b->mesh.get() ? a->mesh.get() < b->mesh.get() : a < b;
  });
  // Column 3 of the model matrix is its translation, so distance is measured to the mesh's origin.
  auto distance = [&](const MeshDraw* d) { return glm::distance(glm::vec3(d->model[3]), eye); };
  std::sort(transparent.begin(), transparent.end(), [&](const MeshDraw* a, const MeshDraw* b) {
    const float da = distance(a), db = distance(b);
    return da != db ? da > db : a < b;
  });
  // Instances must be in the order of the two lists, because DrawRuns finds them by position. With
  // 3 opaque and 2 transparent draws, the transparent ones are instances 3 and 4, and their
  // DrawRuns call starts at 3.
  gl.instances.clear();
  for (const MeshDraw* d : opaque) gl.instances.push_back(MakeInstance(*d));
  for (const MeshDraw* d : transparent) gl.instances.push_back(MakeInstance(*d));
  glBindBuffer(GL_ARRAY_BUFFER, gl.instanceBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(gl.instances.size() * sizeof(Instance)),
               gl.instances.data(), GL_STREAM_DRAW);
  _prepareSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - _submitStart).count();

  glm::mat4 viewProj = cam->viewProjectionMatrix();
  ScenePalette palette = MakePalette(world, *cam);
  glDisable(GL_CULL_FACE);  // ropes, planes and quads are seen from both sides
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glm::mat4 lightViewProj(1.0f);
  // Runs before the target is bound; the Bind() below then sets the framebuffer and viewport for
  // the scene. It takes just the opaque list, so transparent meshes cast no shadow.
  bool shadows = DrawShadowPass(opaque, *cam, palette, lightViewProj);

  gl.target.Bind();
  glDepthMask(GL_TRUE);
  Color bg = cam->backgroundColor();
  glClearColor(bg.r, bg.g, bg.b, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  DrawSky(viewProj, eye, palette);
  UseMeshProgram(viewProj, eye, palette, shadows ? &lightViewProj : nullptr);

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  DrawRuns(opaque, 0);
  glEnable(GL_BLEND);
  // Alpha has its own factors so that the target stays opaque: alpha 0.5 over 1 gives 0.5 + 1 *
  // 0.5 = 1. With the colour factors it would be 0.75, and screenshots would come out partly
  // see-through.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // Transparent surfaces are still tested against the opaque depth but write none, so they cannot
  // hide what is drawn after them.
  glDepthMask(GL_FALSE);
  _stateChanges += 2;
  DrawRuns(transparent, opaque.size());

  if (!gl.queue.billboards.empty()) {
    auto& bb = gl.queue.billboards;
    // Indices are sorted and the billboards stay in place: distances 2, 5 and 3 give the order 1,
    // 2, 0, farthest first. Ties fall back to the index, which keeps the order the same from frame
    // to frame.
    gl.order.resize(bb.size());
    for (size_t i = 0; i < bb.size(); ++i) gl.order[i] = static_cast<uint32_t>(i);
    std::sort(gl.order.begin(), gl.order.end(), [&](uint32_t a, uint32_t b) {
      const float da = glm::distance(bb[a].position, eye), db = glm::distance(bb[b].position, eye);
      return da != db ? da > db : a < b;
    });
    gl.billboards.clear();
    for (uint32_t i : gl.order) {
      const Billboard& b = bb[i];
      gl.billboards.push_back(
          {{b.position.x, b.position.y, b.position.z, b.size}, {b.color.r, b.color.g, b.color.b, b.color.a}});
    }
    glBindBuffer(GL_ARRAY_BUFFER, gl.billboardBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(gl.billboards.size() * sizeof(BillboardInstance)),
                 gl.billboards.data(), GL_STREAM_DRAW);
    gl.billboardProgram.Use();
    gl.billboardProgram.Set("uViewProjection", viewProj);
    gl.billboardProgram.Set("uCameraRight", cam->transform().right());
    gl.billboardProgram.Set("uCameraUp", cam->transform().up());
    glBindVertexArray(gl.quadVao);
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(gl.billboards.size()));
    ++_drawCalls;
    _stateChanges += 2;
  }
  // Depth writes go back on, so that later code does not inherit the transparent pass's setting.
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
  Camera::SetCurrent(nullptr);
  gl.meshes.Sweep();
  // The frame's renderers may be gone by the next one: keep handles, not pointers.
  _visibleRefs.assign(_visible.begin(), _visible.end());
  _visible.clear();
}

}  // namespace wf
