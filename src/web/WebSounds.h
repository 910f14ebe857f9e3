// WebSounds: the web's sound effects: the shot, the catch, the release and the wind of a fling,
// each one clip of its list chosen at random. Owns the audio sources and clip lists the in-game
// controller is configured with; silent when the stored "Effect_ON" is 0.
#pragma once
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Reflection.h"

namespace wf {

class AudioSource;
class InGameManager;

class WebSounds {
 public:
  static constexpr float FAST_SWIPE_VOLUME = 0.8f;
  static constexpr float RELEASE_VOLUME = 0.2f;

  explicit WebSounds(InGameManager& manager) : _manager(manager) {}

  // Plays one clip of the list, chosen at random, unless effects are switched off.
  void PlayRandomSound(AudioSource* source, const std::vector<AssetRef<AudioClip>>& clips, float volumeScale);
  void PlayShot();
  void PlayCatch();
  void PlayRelease();
  void PlayFastSwipe();

 private:
  friend class InGameManager;  // registers the configuration

  InGameManager& _manager;
  Ref<AudioSource> _audioSouceWebShot;
  std::vector<AssetRef<AudioClip>> _listAudioClipWebShot;
  std::vector<AssetRef<AudioClip>> _listAudioClipWebRelease;
  Ref<AudioSource> _audioSouceWebCatch;
  std::vector<AssetRef<AudioClip>> _listAudioClipWebCatch;
  Ref<AudioSource> _audioSouceFastSwipe;
  std::vector<AssetRef<AudioClip>> _listAudioClipFastSwipe;
};

}  // namespace wf
