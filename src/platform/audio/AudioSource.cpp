/*
 * Ties a scene object's sound settings to the AudioSystem. Calls find the system through the world
 * and pass an owner key built from the object's handle; without a system no sound is requested and
 * isPlaying is false. OnEnable can start the clip and OnDisable asks for a stop, so playback
 * follows the component's enabled state.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>

#include "platform/audio/AudioSystem.h"
#include "platform/scene/World.h"

namespace wf {

void AudioSource::Describe(ComponentFields<AudioSource>& f) {
  f.Field("clip", &AudioSource::_clip)
      .Field("volume", &AudioSource::_volume)
      .Field("loop", &AudioSource::_loop)
      .Field("playOnAwake", &AudioSource::_playOnAwake);
}

AudioSystem* AudioSource::System() const { return world().GetSystem<AudioSystem>(); }

// The object's handle is unique for its lifetime and never reused (the generation changes).
AudioMixer::Owner AudioSource::owner() const { return (AudioMixer::Owner(SlotIndex()) << 32) | SlotGeneration(); }

void AudioSource::SetVolume(float volume) {
  // Stored even when there is no system, so a later Play uses it.
  _volume = std::max(0.0f, volume);
  if (AudioSystem* s = System()) s->SetMainVolume(owner(), _volume);
}

void AudioSource::PlayOneShot(const AssetRef<AudioClip>& clip, float volumeScale) {
  PlayOneShot(clip.shared(), volumeScale);
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale) {
  if (!clip || !isActiveAndEnabled()) return;
  // The scale is applied once, here: volume 0.5 with scale 0.5 sends 0.25.
  if (AudioSystem* s = System()) s->Play(owner(), std::move(clip), _volume * volumeScale, false, false);
}

void AudioSource::Play() {
  if (!_clip || !isActiveAndEnabled()) return;
  if (AudioSystem* s = System()) s->Play(owner(), _clip.shared(), _volume, _loop, true);
}

void AudioSource::Stop() {
  if (AudioSystem* s = System()) s->Stop(owner());
}

bool AudioSource::isPlaying() const {
  AudioSystem* s = System();
  return s && s->IsPlaying(owner());
}

void AudioSource::OnEnable() {
  if (_playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

WF_REGISTER_COMPONENT(AudioSource)

}  // namespace wf
