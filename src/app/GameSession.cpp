/*
 * Starts the game, runs it to a limit or a quit, and reports the outcome as an exit status. Run
 * calls Setup, which loads the assets, opens the window if it can, builds the world with its
 * systems and loads the scene; then one loop, windowed or headless, steps the world. A null
 * _window is what marks a headless session throughout. The raw system pointers belong to the world
 * and are valid only while it lives, so the state dump is filled before the session ends.
 */
#include "app/GameSession.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <random>
#include <set>
#include <thread>

#include "app/AutoPlayer.h"
#include "app/ButtonDump.h"
#include "app/EndlessAutoPlayer.h"
#include "app/EndlessRunDump.h"
#include "app/GameStateDump.h"
#include "app/StageClock.h"
#include "app/StagePreviews.h"
#include "app/StoredKeys.h"
#include "app/UIStateDump.h"
#include "platform/audio/AudioSystem.h"
#include "platform/input/PointerInput.h"
#include "platform/input/PointerRecorder.h"
#include "platform/input/ScriptedPointer.h"
#include "platform/input/WindowPointer.h"
#include "platform/log/Log.h"
#include "platform/physics/LayerTable.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/NullRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/render/TemplatePictures.h"
#include "platform/render/Window.h"
#include "platform/scene/Assets.h"
#include "platform/scene/StateDump.h"
#include "platform/scene/World.h"
#include "platform/services/Services.h"
#include "platform/store/SettingsStore.h"
#include "platform/tween/TweenScheduler.h"
#include "platform/ui/UIEventSystem.h"

namespace wf {

namespace {
// The fixed step of headless, recorded and single-stepped frames; at this rate the 600 default
// frames are 10 seconds of game time.
constexpr float kHeadlessFrame = 1.0f / 60.0f;
// A run with neither --frames nor --seconds stops after this many headless frames.
constexpr long kDefaultHeadlessFrames = 600;
// After a script's last event, a headless replay runs this many more frames.
constexpr long kScriptTailFrames = 60;

using Clock = std::chrono::steady_clock;
// Moves the mark to now, so that consecutive calls split the start into phases with no gap or
// overlap between them.
double MsSince(Clock::time_point& mark) {
  const Clock::time_point now = Clock::now();
  const double ms = std::chrono::duration<double, std::milli>(now - mark).count();
  mark = now;
  return ms;
}

// Lines in their first order, each once (the same fault reached from two files).
std::vector<std::string> UniqueLines(const std::vector<std::string>& lines) {
  std::vector<std::string> unique;
  std::set<std::string> seen;
  for (const std::string& l : lines)
    if (seen.insert(l).second) unique.push_back(l);
  return unique;
}

// A variable that is set but empty counts as unset.
bool HasDisplay() {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (driver && *driver) return true;  // the caller chose (offscreen renders without a display)
  const char* x = std::getenv("DISPLAY");
  const char* wl = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (wl && *wl);
}
}  // namespace

GameSession::GameSession(const Options& options, std::string dataDir, std::string assetsRoot)
    : _options(options), _dataDir(std::move(dataDir)), _assetsRoot(std::move(assetsRoot)) {}

GameSession::~GameSession() {
  // Reset by hand because the pointer cleared below refers to a store this world owns, and the
  // systems may still need that store, the window and the assets while they shut down.
  _world.reset();  // systems (the store among them) flush on the way out
  SettingsStore::SetCurrent(nullptr);
}

void GameSession::ApplySets() {
  for (const SetValue& s : _options.sets) {
    long long i = 0;
    double f = 0;
    SettingKind kind = SettingValueKind(s.text, i, f);
    StoredType type = StoredTypeOf(s.key);  // the parser refused values of another type
    // The number was parsed into i here, not f, so the Float case of the switch would store 0.
    if (type == StoredType::Float && kind == SettingKind::Int) {
      _store->SetFloat(s.key, static_cast<float>(i));
      continue;
    }
    if (type == StoredType::String) kind = SettingKind::String;
    switch (kind) {
      case SettingKind::Int:
        _store->SetInt(s.key, static_cast<int32_t>(i));
        break;
      case SettingKind::Float:
        _store->SetFloat(s.key, static_cast<float>(f));
        break;
      case SettingKind::String:
        _store->SetString(s.key, s.text);
        break;
    }
  }
  _store->Flush();
}

// False leaves _window null, which is no error by itself: the session goes on headless, and Setup
// refuses only the options that need a picture.
bool GameSession::OpenWindow() {
  if (_options.headless) return false;
  if (!HasDisplay()) {
    Log::Info("no display found: running headless");
    return false;
  }
  auto window = std::make_unique<Window>();
  Window::Options wo;
  wo.width = _options.windowWidth;
  wo.height = _options.windowHeight;
  wo.gles = _options.gles;
  if (!window->Open(wo)) {
    Log::Info("cannot open a window (" + window->error() + "): running headless");
    return false;
  }
  // Kept only once it is open, so a failed window never passes for a usable one.
  _window = std::move(window);
  return true;
}

// Needs _store and _seed to be set. The prepared renderer is null exactly when there is no window,
// and then a NullRenderer of the requested size takes its place.
void GameSession::AddSystems(std::unique_ptr<Renderer> prepared) {
  World& w = *_world;
  _input = &w.AddSystem<PointerInput>();
  auto& ui = w.AddSystem<UIEventSystem>(w);
  w.AddSystem<PhysicsWorld>(Layers::Table());
  if (_window) {
    auto& renderer = w.AdoptSystem(std::move(prepared));
    _renderer = &renderer;
    // The capture refers to the UI system itself, which the world owns along with the renderer.
    renderer.AddOverlayPass([&ui] { ui.DrawOverlay(); });
    if (!_options.screenshotPath.empty())
      renderer.RequestScreenshot(_options.screenshotPath, _options.screenshotFrame.value_or(0));
    _input->SetScreenSize(_window->width(), _window->height());
    _window->SetEventHook([this](const SDL_Event& e) {
      // A click that resumes a paused game is not a move in it.
      if (!_paused) _windowPointer.Handle(e, *_input, _window->windowWidth(), _window->windowHeight());
    });
  } else {
    w.AddSystem<NullRenderer>(_options.windowWidth, _options.windowHeight);
    _input->SetScreenSize(_options.windowWidth, _options.windowHeight);
  }
  w.AddSystem<TweenScheduler>(_seed);
  w.AddSystem<TemplatePictures>();  // drawn by the window's renderer; kept undrawn headless
  ServicesConfig sc;
  sc.dataDirectory = _dataDir;
  sc.defaultsFile = _assetsRoot + "/services.json";
  // A pointer into the store, which was added to the world earlier and already holds the command
  // line's values.
  sc.settings = &_store->All();
  sc.headless = _window == nullptr;
  sc.seed = _seed;
  sc.uiLayer = Layers::NameToLayer("UI");
  _services = &w.AddSystem<Services>(sc);
  _audio = &w.AddSystem<AudioSystem>(_window == nullptr);
  // Without a state dump these three pointers stay null, and their users test for that.
  if (_options.dumpState) _buttons = &w.AddSystem<ButtonDump>();
  if (_options.dumpState) _endlessRuns = &w.AddSystem<EndlessRunDump>();
  if (_options.dumpState) _stageClock = &w.AddSystem<StageClock>();
}

// Fills error on each path that returns false. The order matters: the layer table comes before
// anything that looks up layers, the store before the systems that read it, and the input sources
// before the first scene.
bool GameSession::Setup(std::string& error) {
  Clock::time_point mark = Clock::now();
  std::string layersFile = _assetsRoot + "/layers.json";
  try {
    Layers::SetTable(LayerTable::FromFile(layersFile));
  } catch (const std::exception& e) {
    error = e.what();
    return false;
  }
  // Without --seed every install draws its own A/B groups; the seed is logged so that a run can
  // be repeated.
  _seed = _options.seed ? *_options.seed : std::random_device{}();
  Log::Info("seed " + std::to_string(_seed));
  _assets = std::make_unique<AssetDatabase>(_assetsRoot);
  // Sound clips here (SDL decodes them, and starts its subsystems on this thread below); the
  // data on a worker while the window opens and the renderer sets up. Every template and scene
  // is built once in a scratch world there, so a broken one stops the start instead of failing
  // later in play. Until the worker is done this thread makes no objects, no physics and no
  // world, and reads nothing of the database.
  std::vector<std::string> errors = _assets->LoadFiles();
  // The async policy forces a real thread; a deferred task would run only inside get() and save no
  // time. The worker writes _phases.assets, which this thread must not read before get().
  std::future<std::vector<std::string>> data = std::async(std::launch::async, [this] {
    const Clock::time_point start = Clock::now();
    std::vector<std::string> dataErrors = _assets->LoadData(true);
    _phases.assets = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    return dataErrors;
  });
  OpenWindow();
  _phases.window = MsSince(mark);
  std::unique_ptr<Renderer> renderer;
  // Built before the world exists, so that its setup overlaps the loading; AddSystems hands it
  // over later.
  if (_window) renderer = std::make_unique<Renderer>(*_window);
  _phases.renderer = MsSince(mark);
  // Waits for the worker and rethrows anything it threw. From here on this thread may use the
  // database and create objects.
  std::vector<std::string> dataErrors = data.get();
  _phases.assetsWait = MsSince(mark);
  errors.insert(errors.end(), dataErrors.begin(), dataErrors.end());
  if (!errors.empty()) {
    errors = UniqueLines(errors);
    // Prints all lines but the last, which goes back through error for Run to print: of three
    // faults, two appear here and the third there.
    for (size_t i = 0; i + 1 < errors.size(); ++i) std::fprintf(stderr, "%s\n", errors[i].c_str());
    error = errors.back();
    return false;
  }
  if (!_window && !_options.previewsDir.empty()) {
    error = "--previews needs a window or SDL_VIDEODRIVER=offscreen, and none could be opened";
    return false;
  }
  if (!_window && !_options.screenshotPath.empty()) {
    error = "--screenshot needs a window or SDL_VIDEODRIVER=offscreen, and none could be opened";
    return false;
  }
  _world = std::make_unique<World>(_assets.get());
  _world->SetSeed(_seed);
  _store = &_world->AddSystem<SettingsStore>(_dataDir);
  SettingsStore::SetCurrent(_store);
  // Done before the other systems are added, so that they start with the values given on the
  // command line.
  ApplySets();
  try {
    AddSystems(std::move(renderer));
  } catch (const std::exception& e) {
    error = e.what();
    return false;
  }
  _phases.systems = MsSince(mark);

  if (!_options.scriptFile.empty()) {
    std::vector<std::string> scriptErrors;
    auto script = ScriptedPointer::Load(_options.scriptFile, scriptErrors);
    if (!script) {
      for (auto& e : scriptErrors) std::fprintf(stderr, "%s\n", e.c_str());
      error = "--script: cannot replay \"" + _options.scriptFile + "\"";
      return false;
    }
    _input->AddSource(std::move(script));
    // Lets the headless loop end by the script instead of by the default frame count.
    _scripted = true;
  }
  if (!_options.recordFile.empty()) {
    auto recorder = PointerRecorder::Open(_options.recordFile, error);
    if (!recorder) return false;
    _input->SetRecorder(std::move(recorder));
  }

  if (_options.autoplay)
    _input->AddSource(std::make_unique<AutoPlayer>(*_world, _seed, _options.botIgnoreShooters));
  if (_options.autoplayEndless) _input->AddSource(std::make_unique<EndlessAutoPlayer>(*_world, _seed));

  std::string scene = _options.scene;
  // An explicit scene name gets no fallback; "demo" stands in only when none was given and the
  // assets have no "game".
  if (scene.empty()) scene = _assets->FindScene("game") ? "game" : "demo";
  if (!_world->LoadSceneNow(scene)) {
    error = "cannot open the scene \"" + scene + "\"";
    return false;
  }
  // Must follow the scene load, as it is handed the world with its first scene in place.
  if (_buttons) _buttons->Watch(*_world);
  _phases.scene = MsSince(mark);
  return true;
}

bool GameSession::ShouldStop() const {
  const Time& t = _world->time();
  if (_options.frames && static_cast<long>(t.frameCount) >= *_options.frames) return true;
  // The tolerance keeps a sum of frame steps that lands a hair under the limit from costing one
  // more frame.
  if (_options.seconds && t.unscaledTime + 1e-9 >= *_options.seconds) return true;
  return _world->quitRequested();
}

void GameSession::RunHeadless() {
  long limit = -1;
  // Stays -1, meaning no limit, as soon as a frame count, a duration or a script can end the run.
  if (!_options.frames && !_options.seconds && !_scripted) limit = kDefaultHeadlessFrames;
  long scriptDoneAt = -1;
  while (!ShouldStop()) {
    _world->Frame(kHeadlessFrame);
    long frame = static_cast<long>(_world->time().frameCount);
    if (limit > 0 && frame >= limit) break;
    if (_scripted && !_options.frames && !_options.seconds) {
      // Remembers the first frame at which the input is used up. If that is frame 200, the loop
      // ends after frame 260, which leaves time for the last touch to take effect.
      if (scriptDoneAt < 0 && _input->pendingCount() == 0 && _input->sourcesFinished()) scriptDoneAt = frame;
      if (scriptDoneAt >= 0 && frame >= scriptDoneAt + kScriptTailFrames) break;
    }
  }
}

void GameSession::RunWindowed() {
  auto last = Clock::now();
  // Whole microseconds, so 16666 for each frame.
  const auto frameBudget = std::chrono::microseconds(1000000 / 60);
  while (!ShouldStop()) {
    auto start = Clock::now();
    // Taken before this round's events change _paused. The key then toggles the state the player
    // saw, and a click arriving together with a focus loss does not undo the new pause.
    bool wasPaused = _paused;
    WindowEvents ev = _window->PollEvents();
    if (ev.quit) {
      Log::Info("quit: progress stored");
      break;
    }
    if (ev.resized) _input->SetScreenSize(_window->width(), _window->height());
    if (ev.focusLost) SetPaused(true);
    if (ev.pauseKey)
      SetPaused(!wasPaused);
    else if (ev.pointerUp && wasPaused)
      SetPaused(false);
    // No frame is stepped here, so game time and the frame count stand still and a limit cannot
    // run out during a pause. The sleep keeps the redraw to about 20 a second.
    if (_paused) {
      if (_renderer) _renderer->PresentPaused("PAUSED", "Press P or click to resume  -  Esc quits");
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      continue;
    }
    if (wasPaused) last = Clock::now();  // the time away is not game time
    auto now = Clock::now();
    float dt = std::chrono::duration<float>(now - last).count();
    last = now;
    // A recorded session steps the same fixed frames as a headless run (paced to real time), so
    // that replaying the recording headless with the same seed plays the very same game.
    _world->Frame(_options.recordFile.empty() ? dt : kHeadlessFrame);
    auto spent = Clock::now() - start;
    // Sleeps for what is left of the budget: after 6 ms of work, about 10.7 ms. A frame over
    // budget goes on at once, and the next dt covers the delay.
    if (spent < frameBudget) std::this_thread::sleep_for(frameBudget - spent);
  }
}

// Uses the fixed step even with a window, so the game time a benchmark covers depends on its
// number of calls and not on the machine's speed.
void GameSession::StepOnce() {
  if (_window) _window->PollEvents();
  _world->Frame(kHeadlessFrame);
}

void GameSession::SetPaused(bool paused) {
  // Repeated requests end here, so a second focus loss neither flushes nor logs again.
  if (paused == _paused) return;
  _paused = paused;
  _audio->SetMuted(paused);
  if (paused) _store->Flush();
  Log::Info(paused ? "paused" : "resumed");
}

// Returns 2 when the setup fails, 1 when the previews or the recording fail, and 0 otherwise.
int GameSession::Run() {
  std::string error;
  if (!Setup(error)) {
    std::fprintf(stderr, "webfling: %s\n", error.c_str());
    return 2;
  }
  if (!_options.previewsDir.empty()) {
    // The renderer exists here because Setup refuses previews without a window.
    StagePreviews previews(*_world, *_world->GetSystem<Renderer>(), *_store, _options.previewsDir);
    if (!previews.Run(error)) {
      std::fprintf(stderr, "webfling: %s\n", error.c_str());
      return 1;
    }
  } else if (_window)
    RunWindowed();
  else
    RunHeadless();
  // Comes before the recording check, so the dump is printed even when that check fails the run.
  if (_options.dumpState) {
    StateDump dump;
    FillDump(dump);
    std::printf("%s\n", dump.ToString(2).c_str());
  }
  // A recording that lost lines would replay another game: the run failed.
  if (PointerRecorder* recorder = _input ? _input->recorder() : nullptr) {
    // Flushed first, so that a failure to write the last lines is seen by the test below.
    recorder->Flush();
    if (recorder->failed()) {
      std::fprintf(stderr, "webfling: %s\n", recorder->failure().c_str());
      return 1;
    }
  }
  return 0;
}

void GameSession::FillDump(StateDump& dump) const {
  dump.Set("frames", static_cast<int64_t>(_world->time().frameCount));
  dump.Set("errors", static_cast<int64_t>(Log::ErrorCount()));
  dump.Set("scene", _world->sceneName());
  dump.SetRaw("settings", "{}");
  // The last branch takes whatever is neither an integer nor a float as a string; std::get throws
  // if a further type is added to the variant without a branch here.
  for (auto& [key, value] : _store->All()) {
    if (auto* i = std::get_if<int32_t>(&value))
      dump.SetKey("settings", key, static_cast<int64_t>(*i));
    else if (auto* f = std::get_if<float>(&value))
      dump.SetKey("settings", key, static_cast<double>(*f));
    else
      dump.SetKey("settings", key, std::get<std::string>(value));
  }
  if (_services) dump.SetRaw("services", _services->DumpState());
  if (_audio) _audio->Dump(dump);
  if (_buttons) _buttons->Fill(*_world, dump);
  if (_endlessRuns) _endlessRuns->Fill(*_world, dump);
  if (_stageClock) _stageClock->Fill(dump);
  FillGameDump(*_world, dump);
  FillUIStateDump(*_world, dump);
}

}  // namespace wf
