// IEndlessBattleResultUIManager: what the in-game UI asks of the endless result screen, which
// lives in a higher folder (endless/) and implements it; the UI reads it from a designer-set
// InterfaceReference.
#pragma once

namespace wf {

class IEndlessBattleResultUIManager {
 public:
  virtual ~IEndlessBattleResultUIManager() = default;
  // Once, when the in-game UI initialises.
  virtual void Initialize() = 0;
  // The run's distance so far, as the in-game UI shows it.
  virtual void SetTextPlayerMoveLength(float length) = 0;
  // The run is over: the result screen starts.
  virtual void ShowResult(bool isNewRecord) = 0;
};

}  // namespace wf
