// AudioSource: a component that plays sounds for its object: its own clip (Play, optionally
// looping, or on enable) and any number of overlapping one-shots. It owns no voices itself: the
// world's AudioSystem mixes them, keyed by this source. Disabling the source stops its sounds.
#pragma once
#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/scene/Component.h"
#include "platform/scene/Reflection.h"

namespace wf {

class AudioSystem;

class AudioSource : public Component {
  WF_COMPONENT(AudioSource)

 public:
  const AssetRef<AudioClip>& clip() const { return _clip; }
  void SetClip(AssetRef<AudioClip> clip) { _clip = std::move(clip); }
  float volume() const { return _volume; }
  // Also changes the volume of the own clip while it plays.
  void SetVolume(float volume);
  bool loop() const { return _loop; }
  void SetLoop(bool loop) { _loop = loop; }
  bool playOnAwake() const { return _playOnAwake; }
  void SetPlayOnAwake(bool on) { _playOnAwake = on; }

  // Plays a clip once at volume × volumeScale, over whatever this source already plays.
  void PlayOneShot(const AssetRef<AudioClip>& clip, float volumeScale = 1);
  void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1);
  // Plays the own clip from its start, cutting the previous Play.
  void Play();
  // Stops everything this source plays, one-shots included.
  void Stop();
  bool isPlaying() const;

 protected:
  // Plays the own clip when playOnAwake is set.
  void OnEnable() override;
  // Stops every sound of this source.
  void OnDisable() override;

 private:
  AudioSystem* System() const;
  AudioMixer::Owner owner() const;

  AssetRef<AudioClip> _clip;
  float _volume = 1;
  bool _loop = false;
  bool _playOnAwake = false;
};

}  // namespace wf
