/*
 * Plays voices by running each mix in three steps: snapshot under the lock, sum without it, then
 * write the positions back under it. Two counters, _mixesStarted and _mixesEnded, tell the other
 * calls whether a mix is in its unlocked part. A clip dropped at that moment goes to _retired and
 * is let go by a later collect. The counters rely on one Mix running at a time.
 */
#include "platform/audio/AudioMixer.h"

#include <algorithm>

namespace wf {

// Equal counters mean no mix is reading clips. Otherwise the clip is tagged with the running mix:
// with 5 started and 4 ended it gets 5, and CollectLocked keeps it until _mixesEnded reaches 5.
void AudioMixer::Retire(Voice& v, Released& now) {
  if (_mixesEnded == _mixesStarted)
    now.push_back(std::move(v.clip));  // no mix is running: released once the lock is gone
  else
    _retired.push_back({std::move(v.clip), _mixesStarted});
}

void AudioMixer::EraseRetiring(Released& now, const std::function<bool(const Voice&)>& which) {
  std::erase_if(_voices, [&](Voice& v) {
    if (!which(v)) return false;
    Retire(v, now);
    return true;
  });
}

void AudioMixer::CollectLocked(Released& now) {
  EraseRetiring(now, [](const Voice& v) { return v.finished; });
  std::erase_if(_retired, [&](Retired& r) {
    if (r.mix > _mixesEnded) return false;
    now.push_back(std::move(r.clip));
    return true;
  });
}

void AudioMixer::Collect() {
  Released now;
  std::lock_guard<std::mutex> lock(_mutex);
  CollectLocked(now);
}

void AudioMixer::Play(Owner owner, std::shared_ptr<const AudioClip> clip, float volume, bool loop, bool main) {
  if (!clip || clip->frames() == 0) return;
  Released now;  // destroyed after the lock is released
  std::lock_guard<std::mutex> lock(_mutex);
  // Finished voices go first, so they don't count towards MAX_VOICES and cost a live voice its
  // place.
  CollectLocked(now);
  if (main) EraseRetiring(now, [owner](const Voice& v) { return v.main && v.owner == owner; });
  if (_voices.size() >= MAX_VOICES) {
    // Voices are appended, so the first match is the oldest.
    auto victim = std::find_if(_voices.begin(), _voices.end(), [](const Voice& v) { return !v.main; });
    if (victim == _voices.end()) victim = _voices.begin();
    Retire(*victim, now);
    _voices.erase(victim);
  }
  _voices.push_back({owner, std::move(clip), 0, std::max(0.0f, volume), loop, main, _nextId++});
}

void AudioMixer::Stop(Owner owner) {
  Released now;
  std::lock_guard<std::mutex> lock(_mutex);
  EraseRetiring(now, [owner](const Voice& v) { return v.owner == owner; });
}

void AudioMixer::StopAll() {
  Released now;
  std::lock_guard<std::mutex> lock(_mutex);
  EraseRetiring(now, [](const Voice&) { return true; });
  CollectLocked(now);
}

bool AudioMixer::IsPlaying(Owner owner) const {
  std::lock_guard<std::mutex> lock(_mutex);
  return std::any_of(_voices.begin(), _voices.end(),
                     [owner](const Voice& v) { return v.owner == owner && !v.finished; });
}

void AudioMixer::SetMainVolume(Owner owner, float volume) {
  std::lock_guard<std::mutex> lock(_mutex);
  for (Voice& v : _voices)
    if (v.main && v.owner == owner) v.volume = std::max(0.0f, volume);
}

void AudioMixer::SetMasterGain(float gain) {
  std::lock_guard<std::mutex> lock(_mutex);
  _gain = std::max(0.0f, gain);
}

size_t AudioMixer::voiceCount() const {
  std::lock_guard<std::mutex> lock(_mutex);
  return static_cast<size_t>(
      std::count_if(_voices.begin(), _voices.end(), [](const Voice& v) { return !v.finished; }));
}

// A null out moves the position without writing. A looping 100-frame clip at 90 asked for 30
// frames takes 10, wraps to 0, takes 20 and ends at 20; a one-shot stops at 100 and adds nothing
// to the rest of out.
void AudioMixer::Sum(float* out, size_t frames, Take& t) {
  constexpr size_t C = AudioClip::CHANNELS;
  const size_t length = t.clip->frames();
  const float* src = t.clip->data();
  size_t done = 0;
  while (done < frames && t.position < length) {
    size_t n = std::min(frames - done, length - t.position);
    if (out && t.gain > 0) {
      float* dst = out + done * C;
      const float* s = src + t.position * C;
      for (size_t i = 0; i < n * C; ++i) dst[i] += s[i] * t.gain;
    }
    done += n;
    t.position += n;
    if (t.position >= length && t.loop) t.position = 0;
  }
}

void AudioMixer::Mix(float* out, size_t frames) {
  std::fill(out, out + frames * AudioClip::CHANNELS, 0.0f);
  {
    std::lock_guard<std::mutex> lock(_mutex);
    // Counted in the same locked section as the snapshot, so a voice retired afterwards is treated
    // as in use by this mix.
    ++_mixesStarted;
    _takes.clear();  // capacity stays: no allocation after the first few mixes
    for (const Voice& v : _voices)
      if (!v.finished) _takes.push_back({v.id, v.clip.get(), v.position, v.volume * _gain, v.loop});
  }
  // Unlocked: the clips read here are kept alive by the voices or the retired list until
  // _mixesEnded moves past this mix.
  for (Take& t : _takes) Sum(out, frames, t);
  for (size_t i = 0; i < frames * AudioClip::CHANNELS; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
  std::lock_guard<std::mutex> lock(_mutex);
  for (const Take& t : _takes) {
    // Looked up by id because voices may have been erased or added while unlocked, which shifts
    // indexes and can move the storage.
    auto v = std::find_if(_voices.begin(), _voices.end(), [&](const Voice& x) { return x.id == t.id; });
    if (v == _voices.end()) continue;  // stopped meanwhile
    v->position = t.position;
    v->finished = t.position >= t.clip->frames();
  }
  // Must follow the loop above: t.clip is still read there, and raising the counter lets retired
  // clips go.
  ++_mixesEnded;
}

// Holds the lock throughout, so it needs neither the snapshot list nor the counters.
void AudioMixer::Advance(size_t frames) {
  Released now;
  std::lock_guard<std::mutex> lock(_mutex);
  for (Voice& v : _voices) {
    if (v.finished) continue;
    Take t{v.id, v.clip.get(), v.position, 0.0f, v.loop};
    Sum(nullptr, frames, t);
    v.position = t.position;
    v.finished = t.position >= t.clip->frames();
  }
  CollectLocked(now);
}

}  // namespace wf
