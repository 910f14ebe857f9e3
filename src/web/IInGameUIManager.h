// IInGameUIManager: what the in-game controller asks of the screen layer of play (ui/, a higher
// folder, implements it): reticle and touches, catch state, texts, result, show and hide.
#pragma once
#include <functional>

#include <glm/glm.hpp>

#include "foundation/GameTypes.h"

namespace wf {

class IInGameUIManager {
 public:
  virtual ~IInGameUIManager() = default;
  virtual void Initialize() = 0;
  virtual void SetOnClickButtonUndo(std::function<void()> handler) = 0;
  // Touch pixels (origin bottom-left) → reticle.
  virtual void SetReticlePos(glm::vec2 mousePos) = 0;
  virtual void OnClick(glm::vec2 mousePos) = 0;
  virtual void OnMouseUp() = 0;
  virtual void SetIsCatch(bool isCatch) = 0;
  virtual void SetTextPlayerMoveLength(float length) = 0;
  virtual void ChangeGameMode(GameMode gameMode) = 0;
  virtual void ShowResult(bool isNewRecord) = 0;
  virtual void HideInGameUI() = 0;
  virtual void ShowInGameUI() = 0;
};

}  // namespace wf
