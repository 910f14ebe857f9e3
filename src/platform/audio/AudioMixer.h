// AudioMixer: the voices playing now and the code that sums them into stereo float frames.
// It owns the voice list; the audio thread calls Mix, the game thread starts and stops voices.
// One mutex guards the hand-over only: Mix takes a snapshot of the voices, sums it unlocked and
// writes the positions back. Clips are released on the game thread only (never in Mix), once no
// mix that may read them is running. Nothing here knows about SDL.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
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
  // Game thread: drops finished voices and releases the clips no mix reads any more (every
  // game-thread call does this too; the audio system calls it each frame).
  void Collect();

 private:
  struct Voice {
    Owner owner;
    std::shared_ptr<const AudioClip> clip;
    size_t position;
    float volume;
    bool loop;
    bool main;
    uint64_t id = 0;
    bool finished = false;  // set by a mix; removed on the game thread
  };
  // What a mix reads of a voice, taken under the lock.
  struct Take {
    uint64_t id;
    const AudioClip* clip;
    size_t position;
    float gain;
    bool loop;
  };
  struct Retired {
    std::shared_ptr<const AudioClip> clip;
    uint64_t mix;  // the mix that may still read it
  };
  using Released = std::vector<std::shared_ptr<const AudioClip>>;

  static void Sum(float* out, size_t frames, Take& t);
  // Under the lock: takes a voice out of the list, its clip kept until no mix may read it.
  void Retire(Voice& v, Released& now);
  void EraseRetiring(Released& now, const std::function<bool(const Voice&)>& which);
  void CollectLocked(Released& now);

  mutable std::mutex _mutex;
  std::vector<Voice> _voices;
  std::vector<Retired> _retired;
  std::vector<Take> _takes;  // the audio thread's snapshot (kept to avoid allocating there)
  uint64_t _nextId = 1;
  uint64_t _mixesStarted = 0, _mixesEnded = 0;
  float _gain = 1;
};

}  // namespace wf
