#include "platform/audio/AudioMixer.h"

#include <algorithm>

namespace wf {

void AudioMixer::Play(Owner owner, std::shared_ptr<const AudioClip> clip, float volume, bool loop,
                      bool main) {
  if (!clip || clip->frames() == 0) return;
  std::lock_guard<std::mutex> lock(_mutex);
  if (main)
    std::erase_if(_voices, [owner](const Voice& v) { return v.main && v.owner == owner; });
  if (_voices.size() >= MAX_VOICES) {
    auto victim = std::find_if(_voices.begin(), _voices.end(), [](const Voice& v) { return !v.main; });
    _voices.erase(victim != _voices.end() ? victim : _voices.begin());
  }
  _voices.push_back({owner, std::move(clip), 0, std::max(0.0f, volume), loop, main});
}

void AudioMixer::Stop(Owner owner) {
  std::lock_guard<std::mutex> lock(_mutex);
  std::erase_if(_voices, [owner](const Voice& v) { return v.owner == owner; });
}

void AudioMixer::StopAll() {
  std::lock_guard<std::mutex> lock(_mutex);
  _voices.clear();
}

bool AudioMixer::IsPlaying(Owner owner) const {
  std::lock_guard<std::mutex> lock(_mutex);
  return std::any_of(_voices.begin(), _voices.end(), [owner](const Voice& v) { return v.owner == owner; });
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
  return _voices.size();
}

void AudioMixer::Mix(float* out, size_t frames) {
  std::fill(out, out + frames * AudioClip::CHANNELS, 0.0f);
  std::lock_guard<std::mutex> lock(_mutex);
  Run(out, frames);
}

void AudioMixer::Advance(size_t frames) {
  std::lock_guard<std::mutex> lock(_mutex);
  Run(nullptr, frames);
}

void AudioMixer::Run(float* out, size_t frames) {
  constexpr size_t C = AudioClip::CHANNELS;
  for (Voice& v : _voices) {
    const size_t length = v.clip->frames();
    const float* src = v.clip->data();
    const float g = v.volume * _gain;
    size_t done = 0;
    while (done < frames && v.position < length) {
      size_t n = std::min(frames - done, length - v.position);
      if (out && g > 0) {
        float* dst = out + done * C;
        const float* s = src + v.position * C;
        for (size_t i = 0; i < n * C; ++i) dst[i] += s[i] * g;
      }
      done += n;
      v.position += n;
      if (v.position >= length && v.loop) v.position = 0;
    }
  }
  std::erase_if(_voices, [](const Voice& v) { return v.position >= v.clip->frames(); });
  if (out)
    for (size_t i = 0; i < frames * C; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace wf
