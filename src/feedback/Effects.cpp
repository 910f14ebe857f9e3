/*
 * Plays the copies in _listEffect one after another, with _index marking the next. The sound for a
 * copy sits at the same index in _listSound, so the two lists have to keep the same order.
 * Stopping halts the copies and sounds but leaves _index where it was, so the next effect carries
 * on the rotation.
 */
#include "feedback/Effects.h"

#include "foundation/SaveDataManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/log/Log.h"
#include "platform/render/ParticleEffect.h"
#include "platform/store/SettingsStore.h"

namespace wf {

void Effects::Describe(ComponentFields<Effects>& f) {
  f.Field("_listEffect", &Effects::_listEffect)
      .Field("_listSound", &Effects::_listSound)
      .Field("_index", &Effects::_index);
}
WF_REGISTER_COMPONENT(Effects)

void Effects::PlayEffect(const glm::vec3& position) {
  const int count = static_cast<int>(_listEffect.size());
  // Returning here also protects the remainder below from a division by zero.
  if (count == 0) {
    Log::Error("Effects \"" + gameObject().name() + "\": _listEffect is empty, nothing to play");
    return;
  }
  // A designer-set start index outside the pool wraps instead of reading past the list.
  _index = ((_index % count) + count) % count;
  // With three copies, a start index of -1 has become 2 and 7 has become 1. An unset copy plays
  // nothing but still uses up its turn.
  if (ParticleEffect* effect = _listEffect[static_cast<size_t>(_index)].Get()) {
    effect->transform().SetPosition(position);
    effect->Play();
  }
  // The sound list may be shorter than the effect list; copies beyond its end are silent.
  if (static_cast<size_t>(_index) < _listSound.size()) {
    AudioSource* sound = _listSound[static_cast<size_t>(_index)].Get();
    // The setting is read at each play and counts as on when it was never stored.
    if (sound && SaveDataManager::Store().GetInt("Effect_ON", 1) == 1) sound->Play();
  }
  _index = (_index + 1) % count;
}

void Effects::StopAllEffect() {
  for (size_t i = 0; i < _listEffect.size(); ++i) {
    if (ParticleEffect* effect = _listEffect[i].Get()) effect->Stop(true);
    if (i < _listSound.size())
      if (AudioSource* sound = _listSound[i].Get()) sound->Stop();
  }
}

}  // namespace wf
