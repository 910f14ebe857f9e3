// The endless run, headless, for 30 minutes of game time on the shipped game scene: segments are
// cloned ahead and deleted behind the whole time. Reports the resident memory growth after the
// warm-up (nothing may be retained) and the cost of a frame that creates a segment against a
// plain frame of the same run, as a ratio and as extra milliseconds.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <malloc.h>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "bodies/Human.h"
#include "endless/EndlessBattleSubManager.h"
#include "foundation/GameDataManager.h"
#include "foundation/InGameMainEventManager.h"
#include "platform/audio/AudioSystem.h"
#include "platform/input/PointerInput.h"
#include "platform/log/Log.h"
#include "platform/physics/LayerTable.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/NullRenderer.h"
#include "platform/scene/Assets.h"
#include "platform/scene/World.h"
#include "platform/services/Services.h"
#include "platform/store/SettingsStore.h"
#include "platform/tween/TweenScheduler.h"
#include "platform/ui/UIEventSystem.h"
#include "web/InGameManager.h"

namespace {

// Settings, layers and assets go in first, then the world's systems and the scene; a simulated tap
// starts the run, and one loop then steps the world at a fixed 1/60 s. The frames after the
// warm-up are timed one by one and sorted into two sample lists according to whether the segment
// counter moved. Memory is read once at the end of the warm-up and again after the loop, and the
// printed growth is the difference.
constexpr float DT = 1.0f / 60.0f;
constexpr double GAME_SECONDS = 30 * 60;
constexpr double WARM_UP_SECONDS = 120;

// Bytes handed out by malloc and not yet freed (what the process really holds on the heap).
double HeapInUseMiB() { return double(mallinfo2().uordblks) / (1024.0 * 1024.0); }

// Takes the second field of statm, resident pages, and scales it by the page size: 1000 pages of
// 4096 bytes give 4000 KiB. If the file can't be read the result is 0.
long ResidentKiB() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

double Mean(const std::vector<double>& v) {
  double s = 0;
  for (double x : v) s += x;
  return v.empty() ? 0 : s / double(v.size());
}
// Takes the vector by value so that sorting leaves the caller's samples in order. With an even
// count it returns the upper middle value: four samples give index 2.
double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  using namespace wf;
  double seconds = GAME_SECONDS;
  if (argc > 1) seconds = std::atof(argv[1]);  // a shorter run for a quick look

  SettingsStore store("");
  // The settings have to be current before the scene loads. The services also keep a pointer into
  // this store, so it must outlive the world.
  SettingsStore::SetCurrent(&store);
  store.SetInt("UnlimitedMode_ON", 1);
  store.SetInt("currentStage", 45);
  store.SetInt("endlessLife", 3);
  store.SetInt("isDirectFirstOpenEndlessBattle", 1);
  // Must come before the physics system and the UI layer lookup below, which both read this table.
  Layers::SetTable(LayerTable::FromFile(std::string(WEBFLING_SOURCE_ASSETS) + "/layers.json"));
  AssetDatabase db(WEBFLING_SOURCE_ASSETS);
  for (auto& e : db.LoadAll(false)) std::fprintf(stderr, "endless_bench: %s\n", e.c_str());
  auto world = std::make_unique<World>(&db);
  PointerInput& input = world->AddSystem<PointerInput>();
  world->AddSystem<UIEventSystem>(*world);
  world->AddSystem<PhysicsWorld>(Layers::Table());
  world->AddSystem<NullRenderer>(540, 960);
  world->AddSystem<TweenScheduler>();
  ServicesConfig sc;
  sc.defaultsFile = std::string(WEBFLING_SOURCE_ASSETS) + "/services.json";
  sc.settings = &store.All();
  sc.hapticDevice = false;
  sc.uiLayer = Layers::NameToLayer("UI");
  world->AddSystem<Services>(sc);
  world->AddSystem<AudioSystem>(true);
  if (!world->LoadSceneNow("game")) {
    std::fprintf(stderr, "endless_bench: cannot open the game scene\n");
    return 1;
  }
  for (int i = 0; i < 60; ++i) world->Frame(DT);
  GameDataManager::InGameMainEvent()->ChangeGameMode(GameMode::endlessBattle);
  for (int i = 0; i < 3; ++i) world->Frame(DT);
  // Press and release are fed on either side of a frame, so that they don't arrive together. No
  // frame runs between the release and the state check, so the press alone must have started the
  // run.
  input.Feed({PointerAction::Down, 270, 600});
  world->Frame(DT);
  input.Feed({PointerAction::Up, 270, 600});
  if (GameDataManager::GetGameState() != GameState::main) {
    std::fprintf(stderr, "endless_bench: the run did not start\n");
    return 1;
  }

  std::vector<double> creation, plain;
  long warmKiB = 0, peakKiB = 0;
  double warmHeap = 0;
  // The float 1/60 is slightly above the exact value and the cast truncates, so 1800 s gives
  // 107999 frames.
  const long frames = static_cast<long>(seconds / DT);
  // A short run warms up for a quarter of its length: 60 s asked for means 15 s of warm-up, not
  // 120.
  const long warmFrames = static_cast<long>(std::min(WARM_UP_SECONDS, seconds / 4) / DT);
  size_t minLive = 1000, maxLive = 0;
  for (long f = 0; f < frames; ++f) {
    // A perfect player, off the clock: every enemy of the live segments goes down before it can
    // strike, so the run lasts the whole time.
    if (f % 30 == 0)
      if (auto* run = world->FindComponent<EndlessBattleSubManager>())
        for (const Ref<EndlessBattleSegment>& segment : run->segmentList())
          for (int i = 0; i < segment->GetHumanNum(); ++i)
            if (Human* h = segment->GetHuman(i); h && !h->IsBroken()) h->OnDamage(1);
    // Read before the frame so that a change afterwards marks this frame as one that created a
    // segment.
    const int before = EndlessBattleSubManager::CreatedSegmentCount();
    const auto t0 = std::chrono::steady_clock::now();
    world->Frame(DT);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    if (f < warmFrames) continue;
    if (f == warmFrames) {
      warmKiB = ResidentKiB();
      warmHeap = HeapInUseMiB();
    }
    (EndlessBattleSubManager::CreatedSegmentCount() != before ? creation : plain).push_back(ms);
    // Samples every 600 frames, about 10 s of game time, so a shorter peak between samples is not
    // seen.
    if (f % 600 == 0) {
      peakKiB = std::max(peakKiB, ResidentKiB());
      if (auto* run = world->FindComponent<EndlessBattleSubManager>()) {
        minLive = std::min(minLive, run->segmentList().size());
        maxLive = std::max(maxLive, run->segmentList().size());
      }
    }
  }
  const long endKiB = ResidentKiB();
  std::printf("endless.game_seconds %.0f\n", seconds);
  std::printf("endless.segments_created %d\n", EndlessBattleSubManager::CreatedSegmentCount());
  std::printf("endless.live_segments %zu..%zu\n", minLive, maxLive);
  std::printf("endless.distance_m %.0f\n",
              InGameManager::instance() ? InGameManager::instance()->EndlessBattleLastScore() : 0.0f);
  std::printf("endless.rss_warm_kib %ld\n", warmKiB);
  std::printf("endless.rss_end_kib %ld\n", endKiB);
  std::printf("endless.rss_peak_kib %ld\n", peakKiB);
  std::printf("endless.rss_growth_mib %.2f\n", double(endKiB - warmKiB) / 1024.0);
  std::printf("endless.heap_growth_mib %.2f\n", HeapInUseMiB() - warmHeap);
  std::printf("endless.plain_frame_ms mean %.3f median %.3f (%zu frames)\n", Mean(plain), Median(plain),
              plain.size());
  std::printf("endless.creation_frame_ms mean %.3f median %.3f (%zu frames)\n", Mean(creation), Median(creation),
              creation.size());
  // With means of 2.0 ms and 1.6 ms the ratio is 1.25 and the extra cost 0.4 ms.
  std::printf("endless.creation_ratio %.2f\n", Mean(plain) > 0 ? Mean(creation) / Mean(plain) : 0.0);
  std::printf("endless.creation_extra_ms %.3f\n", Mean(creation) - Mean(plain));
  std::printf("endless.errors %d\n", static_cast<int>(Log::ErrorCount()));
  // A "yes" means the game left its main state before the end, so the figures don't describe a
  // full run.
  std::printf("endless.run_ended %s\n", GameDataManager::GetGameState() == GameState::main ? "no" : "yes");
  // The world goes first, while the settings it was set up with are still current.
  world.reset();
  SettingsStore::SetCurrent(nullptr);
  return 0;
}
