/*
 * Gives the play methods one path to sound: each pairs a source with a clip list and a volume
 * scale, and PlayRandomSound checks the stored switch and then plays one clip, drawn with the
 * world's own random generator.
 */
#include "web/WebSounds.h"

#include <random>

#include "foundation/SaveDataManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/World.h"
#include "platform/store/SettingsStore.h"
#include "web/InGameManager.h"

namespace wf {

void WebSounds::PlayRandomSound(AudioSource* source, const std::vector<AssetRef<AudioClip>>& clips,
                                float volumeScale) {
  if (SaveDataManager::Store().GetInt("Effect_ON", 1) == 0) return;
  if (!source || clips.empty()) return;
  // The empty check above has to come first: size() - 1 on an empty list would wrap to the largest
  // size_t.
  std::uniform_int_distribution<size_t> pick(0, clips.size() - 1);
  source->PlayOneShot(clips[pick(_manager.world().random())], volumeScale);
}

void WebSounds::PlayShot() { PlayRandomSound(_audioSouceWebShot.Get(), _listAudioClipWebShot, 1.0f); }
void WebSounds::PlayCatch() { PlayRandomSound(_audioSouceWebCatch.Get(), _listAudioClipWebCatch, 1.0f); }
void WebSounds::PlayRelease() {
  PlayRandomSound(_audioSouceWebShot.Get(), _listAudioClipWebRelease, RELEASE_VOLUME);
}
void WebSounds::PlayFastSwipe() {
  PlayRandomSound(_audioSouceFastSwipe.Get(), _listAudioClipFastSwipe, FAST_SWIPE_VOLUME);
}

}  // namespace wf
