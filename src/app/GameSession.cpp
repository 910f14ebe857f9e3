#include "app/GameSession.h"

#include <cstdio>

#include "platform/log/Log.h"
#include "platform/scene/Assets.h"
#include "platform/scene/StateDump.h"
#include "platform/scene/World.h"
#include "platform/store/SettingsStore.h"

namespace wf {

namespace {
constexpr float kHeadlessFrame = 1.0f / 60.0f;
}

GameSession::GameSession(const Options& options, std::string dataDir, std::string assetsRoot)
    : _options(options), _dataDir(std::move(dataDir)), _assetsRoot(std::move(assetsRoot)) {}

GameSession::~GameSession() {
  _world.reset();  // systems (the store among them) flush on the way out
  SettingsStore::SetCurrent(nullptr);
}

void GameSession::ApplySets() {
  for (const SetValue& s : _options.sets) {
    long long i = 0;
    double f = 0;
    switch (SettingValueKind(s.text, i, f)) {
      case SettingKind::Int: _store->SetInt(s.key, static_cast<int32_t>(i)); break;
      case SettingKind::Float: _store->SetFloat(s.key, static_cast<float>(f)); break;
      case SettingKind::String: _store->SetString(s.key, s.text); break;
    }
  }
  _store->Flush();
}

bool GameSession::Setup() {
  _assets = std::make_unique<AssetDatabase>(_assetsRoot);
  std::vector<std::string> errors = _assets->LoadAll(false);
  if (!errors.empty()) {
    for (auto& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
    return false;
  }
  _world = std::make_unique<World>(_assets.get());
  if (_options.seed) _world->SetSeed(*_options.seed);
  _store = &_world->AddSystem<SettingsStore>(_dataDir);
  SettingsStore::SetCurrent(_store);
  ApplySets();

  std::string scene = _options.scene;
  if (scene.empty()) scene = _assets->FindScene("game") ? "game" : "demo";
  return _world->LoadSceneNow(scene);
}

bool GameSession::ShouldStop() const {
  const Time& t = _world->time();
  if (_options.frames && static_cast<long>(t.frameCount) >= *_options.frames) return true;
  if (_options.seconds && t.unscaledTime + 1e-9 >= *_options.seconds) return true;
  return _world->quitRequested();
}

int GameSession::Run() {
  if (!Setup()) return 2;
  bool headless = true;  // the window joins here once it exists
  if (headless && !_options.frames && !_options.seconds) {
    Log::Info("headless run without --frames or --seconds: running 600 frames");
  }
  long limit = (!_options.frames && !_options.seconds) ? 600 : -1;
  while (!ShouldStop()) {
    _world->Frame(kHeadlessFrame);
    if (limit > 0 && static_cast<long>(_world->time().frameCount) >= limit) break;
  }
  if (_options.dumpState) {
    StateDump dump;
    FillDump(dump);
    std::printf("%s\n", dump.ToString(2).c_str());
  }
  return 0;
}

void GameSession::FillDump(StateDump& dump) const {
  dump.Set("frames", static_cast<int64_t>(_world->time().frameCount));
  dump.Set("errors", static_cast<int64_t>(Log::ErrorCount()));
  dump.Set("scene", _world->sceneName());
  dump.SetRaw("settings", "{}");
  for (auto& [key, value] : _store->All()) {
    if (auto* i = std::get_if<int32_t>(&value))
      dump.SetKey("settings", key, static_cast<int64_t>(*i));
    else if (auto* f = std::get_if<float>(&value))
      dump.SetKey("settings", key, static_cast<double>(*f));
    else
      dump.SetKey("settings", key, std::get<std::string>(value));
  }
}

}  // namespace wf
