// The real game, headless, with the bot playing: the game scene is opened as a headless run
// opens it, the heaviest stage of each bundle is put in play in turn (a swap every few seconds of
// game time, through the undo path the game itself uses), and every frame is timed. Reported from
// the one run:
//   frame time (mean / median / p95), time inside Bullet's step, whole frame against Bullet,
//   heap allocations per steady frame and per swap frame (every malloc counts, Bullet's and the
//   libraries' too), resident memory at start, once warm, and at the end.
// A swap frame is one in which the stage in play changed (ours, or the game's own after a clear);
// steady frames are those at least a second after the last swap; the second after a swap is
// reported on its own ("settling").
//
//   game_bench [--frames N] [--swap-every FRAMES] [--seed S] [--trace-frame F (negative: every frame from -F on)]
//              [--window 1] [--trace-big BYTES] [--trace-steady 1 (every frame expected to be steady)]
#include <execinfo.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <sqlite3.h>

#include "app/App.h"
#include "app/GameSession.h"
#include "platform/log/Log.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/World.h"
#include "platform/store/SettingsStore.h"
#include "stages/StageManager.h"
#include "web/InGameManager.h"

// ---- every heap allocation of the process goes through these (operator new ends in malloc).
extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void __libc_free(void*);
}
namespace {
std::atomic<long> g_allocations{0};
// --trace-frame: the call stack of every allocation of that frame goes to stderr (addresses;
// addr2line turns them into lines).
bool g_trace = false;
size_t g_traceBig = 0;  // --trace-big: also every allocation of at least this many bytes
thread_local bool t_inTrace = false;
// Unused where malloc is left alone (the sanitizer build).
[[maybe_unused]] void Trace(size_t size = 0) {
  if ((!g_trace && !(g_traceBig && size >= g_traceBig)) || t_inTrace) return;
  t_inTrace = true;
  void* frames[16];
  int n = backtrace(frames, 16);
  backtrace_symbols_fd(frames, n, 2);
  (void)!write(2, "--\n", 3);
  t_inTrace = false;
}
}  // namespace
// GAME_BENCH_PLAIN_MALLOC leaves malloc alone, for heap profilers that replace it themselves.
#ifndef GAME_BENCH_PLAIN_MALLOC
extern "C" {
void* malloc(size_t n) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  Trace(n);
  return __libc_malloc(n);
}
void* calloc(size_t n, size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  Trace();
  return __libc_calloc(n, size);
}
void* realloc(void* p, size_t n) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  Trace(n);
  return __libc_realloc(p, n);
}
void free(void* p) { __libc_free(p); }
}
#endif

namespace {

using Clock = std::chrono::steady_clock;

// The heaviest stage of each bundle: four ragdolls each.
struct StageChoice {
  int bundle;
  int stage;
  const char* name;
};
constexpr StageChoice STAGES[] = {{0, 7, "Stage_08"}, {1, 3, "Stage_B4"}};
constexpr long SETTLE_FRAMES = 60;

double HeapInUseMb() { return static_cast<double>(mallinfo2().uordblks) / (1024.0 * 1024.0); }

double ResidentMb() {
  long pages = 0, resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Per-kind figures kept in fixed histograms, filled in before the run starts: the benchmark's
// own bookkeeping must not grow while it measures the game's memory.
struct Stats {
  static constexpr double BUCKET_MS = 0.001;
  static constexpr size_t TIME_BUCKETS = 200000;  // up to 200 ms
  static constexpr size_t ALLOC_BUCKETS = 20000;
  std::vector<uint32_t> timeHistogram = std::vector<uint32_t>(TIME_BUCKETS + 1, 0);
  std::vector<uint32_t> allocHistogram = std::vector<uint32_t>(ALLOC_BUCKETS + 1, 0);
  size_t frames = 0;
  double frameSeconds = 0, bulletSeconds = 0;
  long allocations = 0, worst = 0, zero = 0;
  void Add(double frameS, double bulletS, long allocs) {
    ++frames;
    frameSeconds += frameS;
    bulletSeconds += bulletS;
    allocations += allocs;
    worst = std::max(worst, allocs);
    zero += allocs == 0;
    ++timeHistogram[std::min(TIME_BUCKETS, static_cast<size_t>(frameS * 1000.0 / BUCKET_MS))];
    ++allocHistogram[std::min(ALLOC_BUCKETS, static_cast<size_t>(allocs))];
  }
  // The bucket holding the p-th sample (bucket index).
  size_t Percentile(const std::vector<uint32_t>& histogram, double p) const {
    const size_t rank = static_cast<size_t>(p * static_cast<double>(frames - 1) + 0.5);
    size_t seen = 0;
    for (size_t i = 0; i < histogram.size(); ++i)
      if ((seen += histogram[i]) > rank) return i;
    return histogram.size() - 1;
  }
  void Print(const char* name) const {
    if (frames == 0) return;
    const double n = static_cast<double>(frames);
    std::printf("game.%s.frames %zu\n", name, frames);
    std::printf("game.%s.frame_ms mean %.4f median %.4f p95 %.4f\n", name, frameSeconds * 1000.0 / n,
                static_cast<double>(Percentile(timeHistogram, 0.5)) * BUCKET_MS,
                static_cast<double>(Percentile(timeHistogram, 0.95)) * BUCKET_MS);
    std::printf("game.%s.bullet_ms mean %.4f\n", name, bulletSeconds * 1000.0 / n);
    std::printf("game.%s.frame_over_bullet %.3f\n", name, bulletSeconds > 0 ? frameSeconds / bulletSeconds : 0.0);
    std::printf("game.%s.allocs_per_frame mean %.2f median %zu max %ld zero_frames %.1f%%\n", name,
                static_cast<double>(allocations) / n, Percentile(allocHistogram, 0.5), worst,
                100.0 * static_cast<double>(zero) / n);
  }
};

}  // namespace

int main(int argc, char** argv) {
  long frames = 3600;
  long swapEvery = 300;
  uint32_t seed = 7;
  long traceFrame = 0;
  bool window = false;
  size_t traceBig = 0;
  bool traceSteady = false;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (!std::strcmp(argv[i], "--frames"))
      frames = std::atol(argv[i + 1]);
    else if (!std::strcmp(argv[i], "--swap-every"))
      swapEvery = std::max(1L, std::atol(argv[i + 1]));
    else if (!std::strcmp(argv[i], "--seed"))
      seed = static_cast<uint32_t>(std::atol(argv[i + 1]));
    else if (!std::strcmp(argv[i], "--trace-frame"))
      traceFrame = std::atol(argv[i + 1]);
    else if (!std::strcmp(argv[i], "--trace-steady"))
      traceSteady = std::atoi(argv[i + 1]) != 0;
    else if (!std::strcmp(argv[i], "--trace-big"))
      traceBig = static_cast<size_t>(std::atol(argv[i + 1]));
    else if (!std::strcmp(argv[i], "--window"))
      window = std::atoi(argv[i + 1]) != 0;
    else {
      std::fprintf(stderr, "game_bench: unknown flag %s\n", argv[i]);
      return 2;
    }
  }
  wf::TuneHeap();
  char dirTemplate[] = "/tmp/game_bench.XXXXXX";
  const char* dataDir = mkdtemp(dirTemplate);
  if (!dataDir) {
    std::perror("game_bench: mkdtemp");
    return 1;
  }
  wf::Log::SetMinLevel(wf::LogLevel::Warning);

  wf::Options options;
  // --window 1: the GL renderer draws every frame (SDL's offscreen driver unless told otherwise).
  options.headless = !window;
  if (window) setenv("SDL_VIDEODRIVER", "offscreen", 0);
  options.autoplay = true;
  options.seed = seed;
  options.dataDir = dataDir;
  options.sets = {{"Level_Bundle", std::to_string(STAGES[0].bundle)},
                  {"currentStage", std::to_string(STAGES[0].stage)}};

  const auto openStart = Clock::now();
  int status = 0;
  {
    wf::GameSession session(options, dataDir, WEBFLING_SOURCE_ASSETS);
    std::string error;
    if (!session.Open(error)) {
      std::fprintf(stderr, "game_bench: %s\n", error.c_str());
      return 1;
    }
    const double openMs = std::chrono::duration<double, std::milli>(Clock::now() - openStart).count();
    wf::World& world = *session.world();
    auto* physics = world.GetSystem<wf::PhysicsWorld>();
    auto* store = wf::SettingsStore::Current();
    if (!physics || !store) {
      std::fprintf(stderr, "game_bench: the session has no physics or no store\n");
      return 1;
    }
    const double rssStart = ResidentMb();
    double rssWarm = rssStart, heapWarm = HeapInUseMb();
    Stats steady, settling, swaps;
    long sinceSwap = 0;
    size_t stageIndex = 0;
    int swapCount = 0;
    g_traceBig = traceBig;
    for (long f = 1; f <= frames; ++f) {
      const long allocsBefore = g_allocations.load(std::memory_order_relaxed);
      const double bulletBefore = physics->bulletSeconds();
      const auto start = Clock::now();
      auto* stages = world.FindComponent<wf::StageManager>();
      const wf::GameStage* stageBefore = stages ? stages->GetCurrentStage() : nullptr;
      bool swap = f % swapEvery == 0;
      if (swap) {
        // Put the other bundle's heaviest stage in play, as the undo button rebuilds a stage.
        stageIndex = (stageIndex + 1) % std::size(STAGES);
        store->SetInt("Level_Bundle", STAGES[stageIndex].bundle);
        store->SetInt("currentStage", STAGES[stageIndex].stage);
        auto* inGame = world.FindComponent<wf::InGameManager>();
        if (stages) stages->ResetStageBundle();
        if (inGame) inGame->UndoInGame();
        ++swapCount;
      }
      g_trace = f == traceFrame || (traceFrame < 0 && -traceFrame <= f) ||
                (traceSteady && !swap && sinceSwap >= SETTLE_FRAMES);
      if (g_trace) std::fprintf(stderr, "##frame %ld\n", f);
      session.StepOnce();
      const bool tracedFrame = g_trace;
      g_trace = false;
      const double spent = std::chrono::duration<double>(Clock::now() - start).count();
      const double bullet = physics->bulletSeconds() - bulletBefore;
      const long allocs = g_allocations.load(std::memory_order_relaxed) - allocsBefore;
      // The game's own stage changes (a clear, the bot's undo) count as swaps too.
      if (stages && stages->GetCurrentStage() != stageBefore) swap = true;
      if (tracedFrame)
        std::fprintf(stderr, "##was %s\n", swap ? "swap" : sinceSwap < SETTLE_FRAMES ? "settling" : "steady");
      if (swap) {
        swaps.Add(spent, bullet, allocs);
        sinceSwap = 0;
      } else if (++sinceSwap <= SETTLE_FRAMES) {
        settling.Add(spent, bullet, allocs);
      } else {
        steady.Add(spent, bullet, allocs);
      }
      if (f % 36000 == 0)
        std::printf("game.memory_at_minute %ld rss_mb %.2f heap_mb %.2f of_which_sqlite_mb %.2f\n", f / 3600,
                    ResidentMb(), HeapInUseMb(), static_cast<double>(sqlite3_memory_used()) / (1024.0 * 1024.0));
      if (f == std::min(frames, 2 * swapEvery + SETTLE_FRAMES)) {
        rssWarm = ResidentMb();
        heapWarm = HeapInUseMb();
      }
    }
    const double rssEnd = ResidentMb();
    std::printf("game.run frames %ld forced_swaps %d game_seconds %.1f open_ms %.1f errors %d\n", frames,
                swapCount, world.time().time, openMs, static_cast<int>(wf::Log::ErrorCount()));
    steady.Print("steady");
    settling.Print("settling");
    swaps.Print("swap");
    std::printf("game.rss_mb start %.2f warm %.2f end %.2f growth_after_warm %.2f\n", rssStart, rssWarm, rssEnd,
                rssEnd - rssWarm);
    const double heapEnd = HeapInUseMb();
    std::printf("game.heap_in_use_mb warm %.2f end %.2f growth_after_warm %.2f\n", heapWarm, heapEnd,
                heapEnd - heapWarm);
    if (wf::Log::ErrorCount() > 0) status = 1;
  }
  std::error_code ec;
  std::filesystem::remove_all(dataDir, ec);
  return status;
}
