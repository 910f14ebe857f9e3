/*
 * Reads and writes the player's progress under fixed string keys. Every reader and writer of a key
 * passes through Store, which looks up the current settings store on each call and throws when
 * there is none, so a store must be set before the first of them runs. The setters write what they
 * are given unchecked; the two endless life readers check on the way out instead and write a
 * corrected value back.
 */
#include "foundation/SaveDataManager.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <stdexcept>
#include <string>

#include "platform/log/Log.h"
#include "platform/store/SettingsStore.h"

namespace wf {

int SaveDataManager::_currentStage = 0;

SettingsStore& SaveDataManager::Store() {
  SettingsStore* s = SettingsStore::Current();
  if (!s) throw std::logic_error(NO_STORE);
  return *s;
}

bool SaveDataManager::HasStore() { return SettingsStore::Current() != nullptr; }

// The sum is formed in 64 bits so that leaving the int range shows before the value is narrowed:
// 2147483647 + 1 gives 2147483648 and is held at 2147483647. Nothing is stored here; key serves
// only the log line.
int SaveDataManager::SaturatingAdd(int value, long long add, const std::string& key) {
  long long sum = static_cast<long long>(value) + add;
  if (sum > INT_MAX || sum < INT_MIN) {
    int held = sum > INT_MAX ? INT_MAX : INT_MIN;
    Log::Warning("\"" + key + "\" " + std::to_string(value) + " + " + std::to_string(add) +
                 " is beyond a 32-bit int; kept at " + std::to_string(held));
    return held;
  }
  return static_cast<int>(sum);
}

void SaveDataManager::LoadData() { _currentStage = GetCurrentStage(); }
int SaveDataManager::GetCurrentStage() { return Store().GetInt("currentStage", 0); }
void SaveDataManager::SetCurrentStage(int v) { Store().SetInt("currentStage", v); }
int SaveDataManager::GetLevelWebNum() { return Store().GetInt("levelWebNum", 1); }
void SaveDataManager::SetLevelWebNum(int v) { Store().SetInt("levelWebNum", v); }
int SaveDataManager::GetLevelStartPos() { return Store().GetInt("LevelStartPos", 1); }
void SaveDataManager::GetLevelStartPos(int level) { Store().SetInt("LevelStartPos", level); }
float SaveDataManager::GetEndlessBattleBestScore() { return Store().GetFloat("EndlessBattleBestScore", 0.0f); }
void SaveDataManager::SetEndlessBattleBestScore(float v) { Store().SetFloat("EndlessBattleBestScore", v); }
// A stored count out of range (a damaged file, a bad --set) is clamped once, with one log line.
int SaveDataManager::GetEndlessLife() {
  // A stored 12000 comes back as 9999 and is written back as such, so the next read finds it in
  // range and stays quiet.
  const int v = Store().GetInt("endlessLife", 0);
  if (v >= 0 && v <= MAX_ENDLESS_LIFE) return v;
  const int fixed = std::clamp(v, 0, MAX_ENDLESS_LIFE);
  Log::Error("endlessLife: stored value " + std::to_string(v) + " is outside 0.." +
             std::to_string(MAX_ENDLESS_LIFE) + "; clamped to " + std::to_string(fixed));
  Store().SetInt("endlessLife", fixed);
  return fixed;
}
void SaveDataManager::SetEndlessLife(int v) { Store().SetInt("endlessLife", v); }
float SaveDataManager::GetEndlessLifeGuage() {
  const float v = Store().GetFloat("endlessLifeGuage", 0.0f);
  if (std::isfinite(v) && v >= 0.0f && v <= 1.0f) return v;
  // NaN and the infinities become 0 rather than going through std::clamp, which would hand NaN
  // back because every comparison with it is false. A finite 1.5 becomes 1.
  const float fixed = std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
  Log::Error("endlessLifeGuage: stored value " + std::to_string(v) + " is outside 0..1; clamped to " +
             std::to_string(fixed));
  Store().SetFloat("endlessLifeGuage", fixed);
  return fixed;
}
void SaveDataManager::SetEndlessLifeGuage(float v) { Store().SetFloat("endlessLifeGuage", v); }
int SaveDataManager::GetHumanKillNum() { return Store().GetInt("humanKillNum", 0); }
void SaveDataManager::SetHumanKillNum(int v) { Store().SetInt("humanKillNum", v); }
int SaveDataManager::GetPlayEndlessCount() { return Store().GetInt("playEndlessCount", 0); }
void SaveDataManager::SetPlayEndlessCount(int v) { Store().SetInt("playEndlessCount", v); }
int SaveDataManager::GetIsDirectFirstOpenEndlessBattle() {
  return Store().GetInt("isDirectFirstOpenEndlessBattle", 0);
}
void SaveDataManager::SetIsDirectFirstOpenEndlessBattle(int v) {
  Store().SetInt("isDirectFirstOpenEndlessBattle", v);
}
int SaveDataManager::GetEndlessStart() { return Store().GetInt("Endless_Start_Stage", 0); }
int SaveDataManager::GetIsRewarded() { return Store().GetInt("Rewarded_Life_ON", 0); }

}  // namespace wf
