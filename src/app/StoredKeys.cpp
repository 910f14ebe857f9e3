/*
 * Finds the type of a settings key by searching a fixed table first and asking the service
 * settings second, and turns a type into a word for messages.
 */
#include "app/StoredKeys.h"

#include <cstring>

#include "platform/services/ServiceSettings.h"

namespace wf {

namespace {

struct Key {
  const char* name;
  StoredType type;
};

// Progress, counters and flags as the game reads them.
constexpr Key KEYS[] = {
    {"currentStage", StoredType::Int},
    {"levelWebNum", StoredType::Int},
    {"LevelStartPos", StoredType::Int},
    {"EndlessBattleBestScore", StoredType::Float},
    {"endlessLife", StoredType::Int},
    {"endlessLifeGuage", StoredType::Float},
    {"humanKillNum", StoredType::Int},
    {"playEndlessCount", StoredType::Int},
    {"isDirectFirstOpenEndlessBattle", StoredType::Int},
    {"HandSkin", StoredType::Int},
    {"WatchInsteCount", StoredType::Int},
    {"WatchRewardCount", StoredType::Int},
    {"Aim_ON", StoredType::Int},
    {"Effect_ON", StoredType::Int},
    {"UnlimitedMode_ON", StoredType::Int},
    {"Rewarded_Life_ON", StoredType::Int},
    {"Endless_Start_Stage", StoredType::Int},
    {"killShockStrength", StoredType::Int},
    {"Gimmick_Kill", StoredType::Int},
    {"Level_Bundle", StoredType::Int},
    {"Change_Background", StoredType::Int},
    {"Change_Character", StoredType::Int},
    {"is_BananaMan", StoredType::Int},
    {"is_Recovery", StoredType::Int},
    {"banner", StoredType::Int},
};

}  // namespace

// The match is exact, including case, and the table wins over the service settings when both know
// a key.
StoredType StoredTypeOf(const std::string& key) {
  for (const Key& k : KEYS)
    if (key == k.name) return k.type;
  // Null means the service settings do not know the key either. A type word other than "int" or
  // "float" counts as a string.
  if (const char* t = ServiceSettings::StoredType(key)) {
    if (std::strcmp(t, "int") == 0) return StoredType::Int;
    if (std::strcmp(t, "float") == 0) return StoredType::Float;
    return StoredType::String;
  }
  // Unknown means that no type is on record for the key, not that the key is invalid.
  return StoredType::Unknown;
}

// Unknown leaves the switch and reads "any". Without a default label, a compiler can warn when a
// new type is not handled here.
const char* StoredTypeName(StoredType type) {
  switch (type) {
    case StoredType::Int:
      return "int";
    case StoredType::Float:
      return "float";
    case StoredType::String:
      return "string";
    case StoredType::Unknown:
      break;
  }
  return "any";
}

}  // namespace wf
