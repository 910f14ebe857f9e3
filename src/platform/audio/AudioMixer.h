// AudioMixer: the voices playing now and the code that sums them into stereo float frames.
// It owns the voice list; the audio thread calls Mix, the game thread starts and stops voices,
// and one mutex guards the list at that boundary. Nothing here knows about SDL.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace wf {

class AudioMixer {
 public:
  // Voices beyond this steal the oldest one-shot (then the oldest voice).
  static constexpr size_t MAX_VOICES = 32;

  // Who a voice belongs to (an audio source); 0 = nobody in particular.
  using Owner = uint64_t;

  // Starts a voice. A main voice replaces the owner's previous main voice; one-shots overlap.
  void Play(Owner owner, std::shared_ptr<const AudioClip> clip, float volume, bool loop, bool main);
  // Stops every voice of the owner.
  void Stop(Owner owner);
  void StopAll();
  // True while the owner has a voice.
  bool IsPlaying(Owner owner) const;
  // Changes the volume of the owner's main voice.
  void SetMainVolume(Owner owner, float volume);
  void SetMasterGain(float gain);
  size_t voiceCount() const;

  // Writes `frames` stereo frames (overwriting out) and moves every voice on; finished voices go.
  void Mix(float* out, size_t frames);
  // Moves every voice on by `frames` without producing sound (a run with no device).
  void Advance(size_t frames);

 private:
  struct Voice {
    Owner owner;
    std::shared_ptr<const AudioClip> clip;
    size_t position;
    float volume;
    bool loop;
    bool main;
  };
  void Run(float* out, size_t frames);

  mutable std::mutex _mutex;
  std::vector<Voice> _voices;
  float _gain = 1;
};

}  // namespace wf
