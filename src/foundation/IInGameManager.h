// IInGameManager: what start-up and the colour scheme ask of the in-game controller, which lives
// in a higher folder (web/) and implements it. Read from a designer-set InterfaceReference.
#pragma once
#include <functional>

namespace wf {

class Object;

class IInGameManager {
 public:
  virtual ~IInGameManager() = default;
  // Once per controller: loads the first stage and wires the UI and effects.
  virtual void Initialize() = 0;
  // What the controller runs after a cleared stage to offer an interstitial.
  virtual void SetTryShowInterstitialAdAction(std::function<void()> action) = 0;
  // Raised at the start of Initialize, before the stage loads.
  virtual void AddOnInitializeMaterialManager(Object* owner, std::function<void()> handler) = 0;
};

}  // namespace wf
