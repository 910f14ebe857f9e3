#include "platform/audio/AudioSystem.h"

#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/log/Log.h"
#include "platform/scene/Assets.h"
#include "platform/scene/StateDump.h"
#include "platform/scene/World.h"

namespace wf {

namespace {

// Runs on SDL's audio thread.
void MixCallback(void* user, Uint8* stream, int len) {
  auto* mixer = static_cast<AudioMixer*>(user);
  mixer->Mix(reinterpret_cast<float*>(stream), size_t(len) / (sizeof(float) * AudioClip::CHANNELS));
}

// Whether this machine could have sound at all: a sound server's socket or a sound card's
// playback node. Without either, starting SDL's audio only costs time (its device watcher is
// joined on shutdown, about 100 ms) and prints the sound library's complaints. A driver named in
// SDL_AUDIODRIVER is always tried.
bool MayHaveSoundOutput() {
  std::error_code ec;
  auto exists = [&](const std::string& p) { return std::filesystem::exists(p, ec); };
  const char* driver = std::getenv("SDL_AUDIODRIVER");
  if ((driver && *driver) || std::getenv("PULSE_SERVER")) return true;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime && *runtime &&
      (exists(std::string(runtime) + "/pulse/native") || exists(std::string(runtime) + "/pipewire-0")))
    return true;
  if (exists("/var/run/pulse/native") || exists("/dev/dsp")) return true;
  for (const auto& e : std::filesystem::directory_iterator("/dev/snd", ec))
    if (e.path().filename().string().rfind("pcm", 0) == 0) return true;
  return false;
}

}  // namespace

AudioSystem::AudioSystem(bool silent) {
  if (silent) return;
  if (!MayHaveSoundOutput()) {
    Log::Info("audio: no audio device, running silent");
    return;
  }
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Info(std::string("audio: no audio subsystem, running silent (") + SDL_GetError() + ")");
    return;
  }
  _ownsSubsystem = true;
  const char* driver = SDL_GetCurrentAudioDriver();
  // The dummy driver would pull samples on its own clock: silent runs keep frame time instead.
  if (!driver || std::strcmp(driver, "dummy") == 0) {
    Close();
    return;
  }
  SDL_AudioSpec want{};
  want.freq = AudioClip::SAMPLE_RATE;
  want.format = AUDIO_F32SYS;
  want.channels = AudioClip::CHANNELS;
  want.samples = 512;
  want.callback = MixCallback;
  want.userdata = &_mixer;
  SDL_AudioSpec have{};
  // No allowed changes: SDL converts to whatever the hardware wants.
  _device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (_device == 0) {
    // The subsystem stays up until shutdown: quitting it here would stall the start.
    Log::Info(std::string("audio: no output device, running silent (") + SDL_GetError() + ")");
    return;
  }
  SDL_PauseAudioDevice(_device, 0);
}

AudioSystem::~AudioSystem() { Close(); }

void AudioSystem::Close() {
  if (_device != 0) {
    SDL_CloseAudioDevice(_device);  // waits for the callback to finish
    _device = 0;
  }
  if (_ownsSubsystem) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    _ownsSubsystem = false;
  }
}

void AudioSystem::Shutdown(World&) {
  _mixer.StopAll();
  Close();
}

void AudioSystem::SetMuted(bool muted) {
  _muted = muted;
  _mixer.SetMasterGain(muted ? 0.0f : 1.0f);
}

void AudioSystem::SetPaused(bool paused) {
  _paused = paused;
  if (_device != 0) SDL_PauseAudioDevice(_device, paused ? 1 : 0);
}

void AudioSystem::Play(AudioMixer::Owner owner, std::shared_ptr<const AudioClip> clip, float volume, bool loop,
                       bool main) {
  if (!clip) return;
  ++_playCount;
  ++_counts[clip->name()];
  _mixer.Play(owner, std::move(clip), volume, loop, main);
}

int AudioSystem::PlayCount(const std::string& clip) const {
  auto it = _counts.find(clip);
  return it == _counts.end() ? 0 : it->second;
}

std::shared_ptr<const AudioClip> AudioSystem::FindClip(const std::string& name, const AssetDatabase* db) {
  if (db)
    if (auto p = db->Find<AudioClip>(name)) return p;
  auto cached = _cache.find(name);
  if (cached != _cache.end()) return cached->second;
  std::shared_ptr<const AudioClip> clip;
  // A clip name is a file stem, never a path: nothing outside the clip folders is read.
  const bool plainName = !name.empty() && name.find_first_of("/\\") == std::string::npos && name != "." &&
                         name != "..";
  if (plainName) {
    for (const std::string& folder : AudioClip::SearchFolders(db ? db->root() : WEBFLING_SOURCE_ASSETS)) {
      std::filesystem::path path = std::filesystem::path(folder) / (name + ".wav");
      std::error_code ec;
      if (!std::filesystem::is_regular_file(path, ec)) continue;
      std::string error;
      clip = AudioClip::LoadWav(path.string(), error);
      if (clip) break;
      Log::Error("audio: " + error);
    }
  }
  if (!clip) Log::Warning("audio: no clip named \"" + name + "\"");
  _cache[name] = clip;  // misses are cached too, so they are reported once
  return clip;
}

void AudioSystem::Dump(StateDump& dump) const {
  dump.Set("audio.plays", int64_t(_playCount));
  for (const auto& [name, n] : _counts) dump.SetKey("audio.clips", name, int64_t(n));
}

void AudioSystem::EndFrame(World& world) {
  _mixer.Collect();  // clips the device has finished with are released here, not on its thread
  if (_device != 0 || _paused) return;
  _pendingFrames += double(world.time().unscaledDeltaTime) * AudioClip::SAMPLE_RATE;
  double whole = std::floor(_pendingFrames);
  _pendingFrames -= whole;
  if (whole > 0) _mixer.Advance(size_t(whole));
}

}  // namespace wf
