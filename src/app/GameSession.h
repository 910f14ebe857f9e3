// GameSession: one run of the game: the asset database, the World and its systems, the scene,
// the frame loop (window or headless) and the summary printed by --dump-state.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "app/CommandLine.h"
#include "platform/input/WindowPointer.h"

namespace wf {

class AssetDatabase;
class World;
class SettingsStore;
class StateDump;
class Window;
class PointerInput;
class AudioSystem;
class Services;
class ButtonDump;
class EndlessRunDump;
class Renderer;
class StageClock;

// Where a start's time went, in milliseconds (the start benchmark prints it). The data assets
// load on a worker while the window opens and the renderer sets up; the rest runs in turn.
struct StartPhases {
  double assets = 0;      // on the worker: templates and scenes parsed, expanded and checked
  double window = 0;      // the layer table and sound clips, then the window and its GL context
  double renderer = 0;    // the renderer's font, shaders and textures
  double assetsWait = 0;  // waiting for the worker after that
  double systems = 0;     // world and the other systems
  double scene = 0;       // the first scene built
};

class GameSession {
 public:
  GameSession(const Options& options, std::string dataDir, std::string assetsRoot);
  ~GameSession();
  // Runs until the frame or time limit, or until the window closes; the process exit status.
  int Run();
  // Builds everything Run would and runs no frame (benchmarks step the world themselves).
  bool Open(std::string& error) { return Setup(error); }
  World* world() const { return _world.get(); }
  // One frame as the loop would run it (window events first when there is a window).
  void StepOnce();
  const StartPhases& startPhases() const { return _phases; }

 private:
  bool Setup(std::string& error);
  bool OpenWindow();
  void AddSystems(std::unique_ptr<Renderer> renderer);
  void ApplySets();
  void FillDump(StateDump& dump) const;
  bool ShouldStop() const;
  void RunHeadless();
  void RunWindowed();
  void SetPaused(bool paused);

  StartPhases _phases;
  Options _options;
  std::string _dataDir;
  std::string _assetsRoot;
  std::unique_ptr<AssetDatabase> _assets;
  std::unique_ptr<Window> _window;  // outlives the world, whose renderer draws into it
  std::unique_ptr<World> _world;
  SettingsStore* _store = nullptr;
  PointerInput* _input = nullptr;
  AudioSystem* _audio = nullptr;
  Services* _services = nullptr;
  WindowPointer _windowPointer;   // the window's mouse and first touch → pointer input
  Renderer* _renderer = nullptr;  // with a window
  bool _paused = false;           // P or focus loss; the world does not step
  bool _scripted = false;
  uint32_t _seed = 0;
  ButtonDump* _buttons = nullptr;          // with --dump-state
  EndlessRunDump* _endlessRuns = nullptr;  // with --dump-state
  StageClock* _stageClock = nullptr;       // with --dump-state
};

}  // namespace wf
