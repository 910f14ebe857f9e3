/*
 * Turns a skin id into new hand models, a new rope start and a new rope material. Awake only hooks
 * onto the in-game controller's initialise event; when that fires, the stored skin goes through
 * the same UpdateHandSkin call that takes explicit choices. That call settles the id first, then
 * takes the rope start off the old hand, swaps the models and hangs the start onto the new left
 * one.
 */
#include "web/HandSkinManager.h"

#include <string>

#include "foundation/SaveDataManager.h"
#include "platform/log/Log.h"
#include "platform/store/SettingsStore.h"
#include "web/Hand.h"
#include "web/HandSkin.h"
#include "web/InGameManager.h"

namespace wf {

void HandSkinManager::Describe(ComponentFields<HandSkinManager>& f) {
  f.Field("_inGameManager", &HandSkinManager::_inGameManager)
      .Field("_hand", &HandSkinManager::_hand)
      .Field("_listHandSkinData", &HandSkinManager::_listHandSkinData)
      .Field("_webLineStartPos", &HandSkinManager::_webLineStartPos);
}
WF_REGISTER_COMPONENT(HandSkinManager)

void HandSkinManager::Awake() {
  if (InGameManager* manager = _inGameManager.Get()) manager->AddOnInitialize(this, [this] { Initialize(); });
}

void HandSkinManager::Initialize() { UpdateHandSkin(-1); }

void HandSkinManager::UpdateHandSkin(int handSkinId) {
  SettingsStore& store = SaveDataManager::Store();
  const int count = static_cast<int>(_listHandSkinData.size());
  if (count == 0) {
    Log::Error("HandSkinManager \"" + gameObject().name() + "\": _listHandSkinData is empty");
    return;
  }
  // With 3 skins, id 1 is stored and used, while id 7 is not stored and becomes 0. A negative id
  // reads the store, whose value may itself be off the list, so the range is tested after this.
  int id = handSkinId;
  if (id < 0) {
    id = store.GetInt("HandSkin", 0);
  } else if (id < count) {
    store.SetInt("HandSkin", id);
  }
  // A skin removed since it was stored (or an id off the list) falls back to the first.
  if (id < 0 || id >= count) {
    Log::Info("HandSkin " + std::to_string(id) + " is not in the list of " + std::to_string(count) +
              " skins: skin 0 is used");
    id = 0;
  }
  const HandSkinData& data = _listHandSkinData[static_cast<size_t>(id)];

  Transform* start = _webLineStartPos.Get();
  // The left model is about to be replaced, so the start point must not be its child during the
  // swap. It stays here if no new left hand offers a place for it.
  if (start) start->SetParent(&transform(), true);

  HandSkin* left = nullptr;
  if (Hand* hand = _hand.Get()) {
    if (data.leftHand) left = hand->SetLeftHandSkin(*data.leftHand);
    if (data.rightHand) hand->SetRightHandSkin(*data.rightHand);
  }
  if (InGameManager* manager = _inGameManager.Get()) manager->UpdateWebRopeMaterial(data.webMaterial);
  if (start && left && left->GetWebStartPos()) start->SetParent(left->GetWebStartPos(), true);
}

}  // namespace wf
