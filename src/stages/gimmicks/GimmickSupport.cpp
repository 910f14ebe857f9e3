/*
 * Stateless helpers; the sound switch is read from the store on each call.
 */
#include "stages/gimmicks/GimmickSupport.h"

#include "foundation/SaveDataManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/log/Log.h"
#include "platform/physics/LayerTable.h"
#include "platform/scene/GameObject.h"
#include "platform/store/SettingsStore.h"

namespace wf::gimmick {

// With nothing stored the default of 1 means on; any value other than 1 means off.
bool EffectOn() { return SaveDataManager::Store().GetInt("Effect_ON", 1) == 1; }

void PlayClipOnce(AudioSource* source) {
  if (!source || !EffectOn()) return;
  if (source->clip()) source->PlayOneShot(source->clip());
}

bool IsOnLayer(const GameObject& obj, const char* layerName) {
  return obj.layer() == Layers::NameToLayer(layerName);
}

// This only writes the line, so the caller has to stop its own setup.
void LogMissing(const char* kind, const GameObject& obj, const char* field) {
  Log::Error(std::string(kind) + " " + obj.name() + ": " + field + " is missing; it does nothing");
}

}  // namespace wf::gimmick
