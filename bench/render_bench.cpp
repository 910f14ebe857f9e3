// The renderer's CPU cost on the heaviest stage (the one with the most renderers once its
// enemies stand), drawn offscreen (SDL_VIDEODRIVER=offscreen) for a fixed number of frames after
// a warm-up: CPU time per frame to collect, sort and submit the scene, GL draw calls and state
// changes per frame, and the same with the shadow pass off as the baseline of the same run.
//
// Prints `render.stage NAME`, `render.renderers N`, `render.prepare_ms X` (our CPU side before the
// first GL call: culling, collecting, sorting, instances; goal: under 1), `render.submit_ms X`
// (all of it with the GL calls, which on a software GL include its vertex shading),
// `render.draw_calls N`, `render.state_changes N`, `render.baseline_submit_ms X` (no shadows)
// and `render.shadow_ratio R` (what the shadow pass multiplies the CPU side by).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "foundation/GameDataManager.h"
#include "platform/physics/LayerTable.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/Drawable.h"
#include "platform/render/Light.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/scene/Assets.h"
#include "platform/scene/World.h"
#include "platform/store/SettingsStore.h"
#include "platform/tween/TweenScheduler.h"
#include "stages/GameStage.h"

namespace {

using namespace wf;

constexpr int kWarmUp = 60;
constexpr int kFrames = 600;

struct Run {
  double submitMs = 0, prepareMs = 0;
  int drawCalls = 0, stateChanges = 0;
  size_t renderers = 0;
};

// Every stage template: the files of assets/stages.
std::vector<std::string> StageNames(const AssetDatabase& db) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(std::string(WEBFLING_SOURCE_ASSETS) + "/stages"))
    if (entry.path().extension() == ".json" && db.FindPrefab(entry.path().stem().string()))
      names.push_back(entry.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

// A world with the stage built and its enemies standing, seen from where the player stands.
std::unique_ptr<World> MakeStageWorld(AssetDatabase& db, Window& window, const std::string& stageName,
                                      Renderer*& renderer) {
  auto world = std::make_unique<World>(&db);
  world->AddSystem<TweenScheduler>();
  world->AddSystem<PhysicsWorld>(Layers::Table());
  renderer = &world->AddSystem<Renderer>(window);
  renderer->SetPresent(false);
  renderer->SetFinishBeforeSubmit(true);  // the CPU side only, not waits for the (software) GPU
  GameObject* cam = world->CreateObject(Camera::MAIN_CAMERA_NAME);
  cam->transform().SetPosition({0, 1.6f, -5.5f});
  cam->transform().SetEulerAngles({8, 0, 0});
  cam->AddComponent<Camera>()->SetBackgroundColor(Color::FromBytes(142, 197, 232));
  GameObject* sun = world->CreateObject("Directional Light");
  sun->transform().SetEulerAngles({50, -30, 0});
  sun->AddComponent<Light>();
  GameObject* stage = world->Instantiate(*db.FindPrefab(stageName));
  if (auto* s = stage->GetComponent<GameStage>()) s->Initialize();
  return world;
}

Run Measure(World& world, Renderer& renderer, bool shadows) {
  renderer.SetShadows(shadows);
  for (int i = 0; i < kWarmUp; ++i) world.Frame(1 / 60.0f);
  Run r;
  double total = 0, prepare = 0;
  for (int i = 0; i < kFrames; ++i) {
    world.Frame(1 / 60.0f);
    total += renderer.submitSeconds();
    prepare += renderer.prepareSeconds();
    r.drawCalls = std::max(r.drawCalls, renderer.drawCalls());
    r.stateChanges = std::max(r.stateChanges, renderer.stateChanges());
    r.renderers = std::max(r.renderers, renderer.visibleCount());
  }
  r.submitMs = total / kFrames * 1000;
  r.prepareMs = prepare / kFrames * 1000;
  return r;
}

}  // namespace

int main() {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  Layers::SetTable(LayerTable::FromFile(std::string(WEBFLING_SOURCE_ASSETS) + "/layers.json"));
  AssetDatabase db(WEBFLING_SOURCE_ASSETS);
  for (auto& e : db.LoadAll(false)) std::fprintf(stderr, "%s\n", e.c_str());
  SettingsStore store("");
  SettingsStore::SetCurrent(&store);
  Window window;
  Window::Options o;
  o.hidden = true;
  o.vsync = false;
  o.gles = std::getenv("WEBFLING_BENCH_GLES") != nullptr;
  if (!window.Open(o)) {
    std::fprintf(stderr, "render_bench: no GL context (%s)\n", window.error().c_str());
    return 1;
  }

  // The heaviest stage: the most renderers once built and initialised.
  std::string heaviest;
  size_t most = 0;
  for (const std::string& name : StageNames(db)) {
    GameDataManager::ResetForTests();
    Renderer* r = nullptr;
    auto world = MakeStageWorld(db, window, name, r);
    std::vector<Drawable*> all;
    world->FindComponents(all);
    if (all.size() > most) {
      most = all.size();
      heaviest = name;
    }
  }
  GameDataManager::ResetForTests();
  Renderer* renderer = nullptr;
  auto world = MakeStageWorld(db, window, heaviest, renderer);
  Run shadowed = Measure(*world, *renderer, true);
  Run baseline = Measure(*world, *renderer, false);
  std::printf("render.context %s\n", window.gles() ? "gles" : "core");
  std::printf("render.stage %s\n", heaviest.c_str());
  std::printf("render.renderers %zu\n", shadowed.renderers);
  std::printf("render.prepare_ms %.3f\n", shadowed.prepareMs);
  std::printf("render.submit_ms %.3f\n", shadowed.submitMs);
  std::printf("render.draw_calls %d\n", shadowed.drawCalls);
  std::printf("render.state_changes %d\n", shadowed.stateChanges);
  std::printf("render.baseline_submit_ms %.3f\n", baseline.submitMs);
  std::printf("render.baseline_draw_calls %d\n", baseline.drawCalls);
  std::printf("render.shadow_ratio %.2f\n", baseline.submitMs > 0 ? shadowed.submitMs / baseline.submitMs : 0.0);
  world.reset();
  SettingsStore::SetCurrent(nullptr);
  return 0;
}
