// IStageManager: what the in-game controller asks of the stage list (stages/, a higher folder,
// implements it): the first load, the clear report, and tearing a stage down and loading one.
#pragma once
#include <functional>

namespace wf {

class GameStage;

class IStageManager {
 public:
  virtual ~IStageManager() = default;
  virtual bool IsInitialize() const = 0;
  // One-time start: choose the bundle and load the first stage.
  virtual void Iniiialize() = 0;
  // Builds the stage of the stored stage number (or the endless stage).
  virtual void StageLoad() = 0;
  // Removes the stage in play (if any) and stops every effect.
  virtual void DeleteStage() = 0;
  // Run once when the stage in play reports its clear.
  virtual void SetOnClearCallBack(std::function<void()> onCliearCallback) = 0;
  virtual GameStage* GetCurrentStage() const = 0;
};

}  // namespace wf
