// Start with a window: the game session opened as the windowed game opens it (SDL's offscreen
// video driver unless SDL_VIDEODRIVER says otherwise), then its first frame drawn; and the close.
// Several starts in one process; the first pays for cold caches.
//
// Prints `start.to_first_frame_ms` (open + first frame) for each start, then the median, with
// the open / first frame / close parts; the open's own parts (window, renderer, the assets
// loaded on a worker meanwhile and the wait for them, systems, scene); and the first frame's
// (the world's own steps, then the render step's template pictures, scene submission, UI build,
// UI draw and present; the GL driver builds its shader variants at the first draw of each, and a
// software GL finishes rasterising where the frame is first read or shown).
//
//   start_bench [--starts N]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/GameSession.h"
#include "platform/log/Log.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/scene/World.h"

namespace {
using Clock = std::chrono::steady_clock;
double Ms(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double, std::milli>(b - a).count();
}
double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}
}  // namespace

int main(int argc, char** argv) {
  int starts = 5;
  for (int i = 1; i + 1 < argc; i += 2)
    if (!std::strcmp(argv[i], "--starts")) starts = std::max(1, std::atoi(argv[i + 1]));
  wf::TuneHeap();
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  wf::Log::SetMinLevel(wf::LogLevel::Warning);
  char dirTemplate[] = "/tmp/start_bench.XXXXXX";
  const char* dataDir = mkdtemp(dirTemplate);
  if (!dataDir) return 1;
  std::vector<double> total, open, first, close;
  std::vector<double> assets, window, rendererSetup, assetsWait, systems, scene;
  std::vector<double> logic, pictures, submit, uiBuild, uiDraw, present;
  for (int s = 0; s < starts; ++s) {
    wf::Options options;
    options.dataDir = dataDir;
    options.frames = 1;
    options.seed = 7;
    const auto t0 = Clock::now();
    auto session = std::make_unique<wf::GameSession>(options, dataDir, WEBFLING_SOURCE_ASSETS);
    std::string error;
    if (!session->Open(error)) {
      std::fprintf(stderr, "start_bench: %s\n", error.c_str());
      return 1;
    }
    const auto t1 = Clock::now();
    session->StepOnce();
    const auto t2 = Clock::now();
    const wf::StartPhases phases = session->startPhases();
    const wf::Renderer* renderer = session->world()->GetSystem<wf::Renderer>();
    const wf::Renderer::FrameSeconds parts = renderer ? renderer->frameSeconds() : wf::Renderer::FrameSeconds{};
    const double renderMs = (parts.pictures + parts.scene + parts.overlay + parts.ui + parts.present) * 1000;
    session.reset();
    const auto t3 = Clock::now();
    total.push_back(Ms(t0, t2));
    open.push_back(Ms(t0, t1));
    first.push_back(Ms(t1, t2));
    close.push_back(Ms(t2, t3));
    assets.push_back(phases.assets);
    window.push_back(phases.window);
    rendererSetup.push_back(phases.renderer);
    assetsWait.push_back(phases.assetsWait);
    systems.push_back(phases.systems);
    scene.push_back(phases.scene);
    logic.push_back(first.back() - renderMs);
    pictures.push_back(parts.pictures * 1000);
    submit.push_back(parts.scene * 1000);
    uiBuild.push_back(parts.overlay * 1000);
    uiDraw.push_back(parts.ui * 1000);
    present.push_back(parts.present * 1000);
    std::printf("start.%d.to_first_frame_ms %.1f (open %.1f, first frame %.1f, close %.1f)\n", s, total.back(),
                open.back(), first.back(), close.back());
    std::printf(
        "  open: window %.1f, renderer %.1f (assets on a worker meanwhile %.1f), waiting for them %.1f, "
        "systems %.1f, scene %.1f\n",
        phases.window, phases.renderer, phases.assets, phases.assetsWait, phases.systems, phases.scene);
    std::printf(
        "  first frame: world steps %.1f, pictures %.1f, scene submit %.1f, ui build %.1f, ui draw %.1f, "
        "present %.1f\n",
        logic.back(), pictures.back(), submit.back(), uiBuild.back(), uiDraw.back(), present.back());
  }
  std::printf("start.median.to_first_frame_ms %.1f (open %.1f, first frame %.1f, close %.1f)\n", Median(total),
              Median(open), Median(first), Median(close));
  std::printf(
      "start.median.open_ms window %.1f, renderer %.1f, assets %.1f (on a worker), waiting for them %.1f, "
      "systems %.1f, scene %.1f\n",
      Median(window), Median(rendererSetup), Median(assets), Median(assetsWait), Median(systems), Median(scene));
  std::printf(
      "start.median.first_frame_ms world steps %.1f, pictures %.1f, scene submit %.1f, ui build %.1f, "
      "ui draw %.1f, present %.1f\n",
      Median(logic), Median(pictures), Median(submit), Median(uiBuild), Median(uiDraw), Median(present));
  std::error_code ec;
  std::filesystem::remove_all(dataDir, ec);
  return 0;
}
