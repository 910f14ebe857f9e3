// SaveDataManager: typed readers and writers of the progress keys of the settings store. Every
// reader goes to the store, except the cached stage number LoadData fills (which nothing reads).
#pragma once
#include <string>

namespace wf {

class SettingsStore;

class SaveDataManager {
 public:
  static void LoadData();
  static int GetCurrentStage();
  static void SetCurrentStage(int stage);
  static int GetLevelWebNum();
  static void SetLevelWebNum(int num);
  static int GetLevelStartPos();
  // The one-argument overload writes the value.
  static void GetLevelStartPos(int level);
  static float GetEndlessBattleBestScore();
  static void SetEndlessBattleBestScore(float score);
  // Lives kept in store stay in 0..MAX_ENDLESS_LIFE (a life is added without overflow).
  static constexpr int MAX_ENDLESS_LIFE = 9999;
  static int GetEndlessLife();
  static void SetEndlessLife(int life);
  static float GetEndlessLifeGuage();
  static void SetEndlessLifeGuage(float guage);
  static int GetHumanKillNum();
  static void SetHumanKillNum(int num);
  static int GetPlayEndlessCount();
  static void SetPlayEndlessCount(int count);
  static int GetIsDirectFirstOpenEndlessBattle();
  static void SetIsDirectFirstOpenEndlessBattle(int value);
  static int GetEndlessStart();
  static int GetIsRewarded();

  // value + add for a stored int counter, held at the ends of the 32-bit range instead of
  // wrapping (a stored extreme plus a step); one log line names the key when it is held.
  static int SaturatingAdd(int value, long long add, const std::string& key);

  // The store the game runs on, set by the host (SettingsStore::SetCurrent). There is no
  // stand-in: play on a store nobody keeps would lose its progress without a word, so without
  // one Store throws (NO_STORE) and start-up refuses to begin.
  static SettingsStore& Store();
  static bool HasStore();
  static constexpr const char* NO_STORE = "no settings store: the game cannot keep its progress";

 private:
  static int _currentStage;
};

}  // namespace wf
