// AudioSystem: the world's sound output. It owns the mixer and the SDL audio device (when there
// is one), a cache of clips looked up by name, and counts of what was started. Without a device
// (headless, the dummy driver, or asked to be silent) nothing is heard, but voices still run on
// the frame's real time, so what is playing can be asked the same way.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "platform/audio/AudioMixer.h"
#include "platform/scene/WorldSystem.h"

namespace wf {

class AssetDatabase;
class StateDump;

class AudioSystem : public WorldSystem {
 public:
  // silent = never open a device.
  explicit AudioSystem(bool silent = false);
  ~AudioSystem() override;
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  // True when no device is open: nothing is heard.
  bool silent() const { return _device == 0; }
  // Mute keeps voices running at zero gain; pause holds them where they are.
  void SetMuted(bool muted);
  bool muted() const { return _muted; }
  void SetPaused(bool paused);
  bool paused() const { return _paused; }

  void Play(AudioMixer::Owner owner, std::shared_ptr<const AudioClip> clip, float volume, bool loop, bool main);
  void Stop(AudioMixer::Owner owner) { _mixer.Stop(owner); }
  bool IsPlaying(AudioMixer::Owner owner) const { return _mixer.IsPlaying(owner); }
  void SetMainVolume(AudioMixer::Owner owner, float volume) { _mixer.SetMainVolume(owner, volume); }
  size_t voiceCount() const { return _mixer.voiceCount(); }

  // A clip by name: an "audioClip" asset of the database first, then a WAV file in the search
  // folders (read once, then cached). Null, with the reason logged once, when there is none.
  std::shared_ptr<const AudioClip> FindClip(const std::string& name, const AssetDatabase* db = nullptr);

  // Everything started so far, heard or not.
  int playCount() const { return _playCount; }
  int PlayCount(const std::string& clip) const;
  // Writes audio.plays and audio.clips.<name> counts.
  void Dump(StateDump& dump) const;

  // With no device, voices move on by the frame's real time.
  void EndFrame(World& world) override;
  // Stops every voice and closes the device before the objects go.
  void Shutdown(World& world) override;

 private:
  void Close();

  AudioMixer _mixer;
  uint32_t _device = 0;
  bool _ownsSubsystem = false;
  bool _muted = false;
  bool _paused = false;
  double _pendingFrames = 0;
  int _playCount = 0;
  std::map<std::string, int> _counts;
  std::map<std::string, std::shared_ptr<const AudioClip>> _cache;
};

}  // namespace wf
