// The engine core's frame cost: a world of 2,000 objects with 3 behaviours each, stepped for 600
// frames, against the same number of virtual calls over a plain vector in the same run; and the
// heap allocations of a steady-state frame, counted by replacing the global operator new.
//
// Prints `scene.frame_ratio R` (goal: at most 2) and `scene.allocs_per_frame N` (goal: 0), then
// runs the Google Benchmark cases for the detail.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "platform/scene/World.h"

// ---- allocation counter: every form of operator new goes through Counted.
// GCC pairs the library's new with our free and warns; both halves are ours here.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
namespace {
size_t gAllocations = 0;

void* Counted(size_t size, size_t align = 0) {
  ++gAllocations;
  if (size == 0) size = 1;
  void* p = align > alignof(std::max_align_t) ? std::aligned_alloc(align, (size + align - 1) / align * align)
                                              : std::malloc(size);
  return p;
}
}  // namespace

void* operator new(size_t n) {
  if (void* p = Counted(n)) return p;
  throw std::bad_alloc();
}
void* operator new[](size_t n) { return operator new(n); }
void* operator new(size_t n, const std::nothrow_t&) noexcept { return Counted(n); }
void* operator new[](size_t n, const std::nothrow_t&) noexcept { return Counted(n); }
void* operator new(size_t n, std::align_val_t a) {
  if (void* p = Counted(n, static_cast<size_t>(a))) return p;
  throw std::bad_alloc();
}
void* operator new[](size_t n, std::align_val_t a) { return operator new(n, a); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t, std::align_val_t) noexcept { std::free(p); }

namespace {

constexpr int OBJECTS = 2000;
constexpr int BEHAVIOURS_PER_OBJECT = 3;
constexpr int FRAMES = 600;
constexpr int WARMUP_FRAMES = 60;  // starts, list building and first-frame growth happen here
constexpr int ROUNDS = 5;          // best of: keeps a noisy neighbour out of the ratio
constexpr float DT = 1.0f / 60.0f;

// Three behaviours with small, different bodies, so the frame dispatches to three vtables.
struct Spin : wf::Behaviour {
  float _angle = 0;
  void Update() override { _angle += 0.5f; }
};
struct Count : wf::Behaviour {
  int _count = 0;
  void Update() override { ++_count; }
};
struct Drift : wf::Behaviour {
  float _x = 1;
  void Update() override { _x *= 1.0001f; }
};

// The baseline: the same bodies behind a plain virtual call, one heap object each.
struct Plain {
  virtual ~Plain() = default;
  virtual void Update() = 0;
};
struct PlainSpin : Plain {
  float _angle = 0;
  void Update() override { _angle += 0.5f; }
};
struct PlainCount : Plain {
  int _count = 0;
  void Update() override { ++_count; }
};
struct PlainDrift : Plain {
  float _x = 1;
  void Update() override { _x *= 1.0001f; }
};

void Populate(wf::World& world) {
  for (int i = 0; i < OBJECTS; ++i) {
    std::string name = "o";
    name += std::to_string(i);  // (GCC 12 warns falsely on "o" + to_string)
    wf::GameObject* o = world.CreateObject(std::move(name));
    o->AddComponent<Spin>();
    o->AddComponent<Count>();
    o->AddComponent<Drift>();
  }
}

std::vector<std::unique_ptr<Plain>> PlainObjects() {
  std::vector<std::unique_ptr<Plain>> v;
  for (int i = 0; i < OBJECTS; ++i) {
    v.push_back(std::make_unique<PlainSpin>());
    v.push_back(std::make_unique<PlainCount>());
    v.push_back(std::make_unique<PlainDrift>());
  }
  return v;
}

using Clock = std::chrono::steady_clock;
double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

struct WorldRun {
  double secondsPerFrame;
  double allocationsPerFrame;
  long updatesPerFrame;
};

// One world stepped for FRAMES frames; timing and allocations cover the frames after warm-up.
WorldRun RunWorld() {
  wf::World world;
  size_t setup = gAllocations;
  Populate(world);
  if (gAllocations == setup) {
    std::fprintf(stderr, "scene_bench: the allocation counter saw nothing; it is not in use\n");
    std::exit(1);
  }
  for (int f = 0; f < WARMUP_FRAMES; ++f) world.Frame(DT);
  int before = 0;
  for (auto& r : world.roots()) before += r->GetComponent<Count>()->_count;

  size_t allocs = gAllocations;
  auto t0 = Clock::now();
  for (int f = WARMUP_FRAMES; f < FRAMES; ++f) world.Frame(DT);
  auto t1 = Clock::now();
  allocs = gAllocations - allocs;

  int after = 0;
  for (auto& r : world.roots()) after += r->GetComponent<Count>()->_count;
  const int measured = FRAMES - WARMUP_FRAMES;
  // Count is one of three behaviours per object: the world's update calls are three times its.
  return {Seconds(t0, t1) / measured, static_cast<double>(allocs) / measured,
          static_cast<long>(after - before) * BEHAVIOURS_PER_OBJECT / measured};
}

double RunPlain(std::vector<std::unique_ptr<Plain>>& objects) {
  auto t0 = Clock::now();
  for (int f = WARMUP_FRAMES; f < FRAMES; ++f) {
    for (auto& p : objects) p->Update();
    benchmark::ClobberMemory();
  }
  auto t1 = Clock::now();
  return Seconds(t0, t1) / (FRAMES - WARMUP_FRAMES);
}

void BM_WorldFrame(benchmark::State& state) {
  wf::World world;
  Populate(world);
  for (int f = 0; f < WARMUP_FRAMES; ++f) world.Frame(DT);
  for (auto _ : state) world.Frame(DT);
  state.SetItemsProcessed(state.iterations() * OBJECTS * BEHAVIOURS_PER_OBJECT);
}
BENCHMARK(BM_WorldFrame)->Unit(benchmark::kMicrosecond);

void BM_PlainVirtualCalls(benchmark::State& state) {
  auto objects = PlainObjects();
  for (auto _ : state) {
    for (auto& p : objects) p->Update();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * OBJECTS * BEHAVIOURS_PER_OBJECT);
}
BENCHMARK(BM_PlainVirtualCalls)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  double bestWorld = 1e9, bestPlain = 1e9, allocs = 0;
  long updates = 0;
  auto plain = PlainObjects();
  for (int round = 0; round < ROUNDS; ++round) {
    WorldRun w = RunWorld();
    bestWorld = std::min(bestWorld, w.secondsPerFrame);
    allocs = std::max(allocs, w.allocationsPerFrame);
    updates = w.updatesPerFrame;
    bestPlain = std::min(bestPlain, RunPlain(plain));
  }
  if (updates != static_cast<long>(plain.size())) {
    std::fprintf(stderr, "scene_bench: the world made %ld update calls a frame, expected %zu\n", updates,
                 plain.size());
    return 1;
  }
  std::printf("scene.frame_us %.1f\n", bestWorld * 1e6);
  std::printf("scene.plain_calls_us %.1f\n", bestPlain * 1e6);
  std::printf("scene.frame_ratio %.2f\n", bestWorld / bestPlain);
  std::printf("scene.allocs_per_frame %g\n", allocs);
  std::fflush(stdout);

  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
