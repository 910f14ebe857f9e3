// Small helpers the gimmicks share: the stored sound switch, layer tests by name, the one log
// line a gimmick writes when a reference it needs is missing.
#pragma once
#include <string>

namespace wf {

class AudioSource;
class GameObject;

namespace gimmick {

// Sounds play only while the stored "Effect_ON" is 1.
bool EffectOn();
// Plays the source's own clip once (nothing without a source or with sounds off).
void PlayClipOnce(AudioSource* source);
bool IsOnLayer(const GameObject& obj, const char* layerName);
// One error line: "<kind> <object>: <field> is missing; it does nothing".
void LogMissing(const char* kind, const GameObject& obj, const char* field);

}  // namespace gimmick
}  // namespace wf
