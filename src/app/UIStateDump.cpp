/*
 * Collects the state of the screens into three JSON objects and hands each to the dump as finished
 * text. The sections "popups", "skin" and "debug" are written even when their components are not
 * in the scene; the keys that need a missing component are then left out.
 */
#include "app/UIStateDump.h"

#include <nlohmann/json.hpp>

#include "debug/DebugABTestButton.h"
#include "debug/DebugManager.h"
#include "debug/DebugStageSelectButton.h"
#include "foundation/GameDataManager.h"
#include "foundation/SaveDataManager.h"
#include "platform/scene/StateDump.h"
#include "platform/scene/World.h"
#include "platform/store/SettingsStore.h"
#include "ui/Popup.h"
#include "ui/PopupSkin.h"
#include "ui/SkinIcon.h"
#include "web/HandSkinManager.h"

namespace wf {

void FillUIStateDump(World& world, StateDump& dump) {
  nlohmann::json popups = nlohmann::json::object();
  nlohmann::json open = nlohmann::json::array();
  std::vector<Popup*> all;
  world.FindComponents(all, true);
  for (Popup* p : all) {
    // Keyed by object name, so popups that share a name share one entry here and the last one
    // found wins, while the open list can hold the name twice.
    popups[p->gameObject().name()] = {{"open", p->IsShowPopup()}, {"scale", p->transform().localScale().x}};
    if (p->IsShowPopup()) open.push_back(p->gameObject().name());
  }
  dump.SetRaw("popups", nlohmann::json({{"open", open}, {"all", popups}}).dump());

  nlohmann::json skin = nlohmann::json::object();
  // Reported as stored, even when it lies outside the skin list.
  const int stored = SaveDataManager::Store().GetInt("HandSkin", 0);
  skin["stored"] = stored;
  if (auto* manager = world.FindComponent<HandSkinManager>(true)) {
    const auto& list = manager->GetListHandSkinData();
    const int count = static_cast<int>(list.size());
    // With 5 skins a stored 7 or -1 becomes 0. An empty list also gives 0, which is why the name
    // is read only when count is above 0.
    const int chosen = stored >= 0 && stored < count ? stored : 0;  // what the manager applies
    skin["chosen"] = chosen;
    if (count > 0) skin["name"] = list[static_cast<size_t>(chosen)].name;
  }
  if (auto* popup = world.FindComponent<PopupSkin>(true)) {
    nlohmann::json icons = nlohmann::json::array();
    // -1 means that no icon is marked. If several are, the last one wins.
    int marked = -1, i = 0;
    for (SkinIcon* icon : popup->Icons()) {
      if (icon->IsSelected()) marked = i;
      ++i;
      icons.push_back(icon->gameObject().name());
    }
    skin["marked"] = marked;
    // Only the number of icons is written, not their names.
    skin["icons"] = static_cast<int>(icons.size());
  }
  dump.SetRaw("skin", skin.dump());

  nlohmann::json debug = nlohmann::json::object();
  if (auto* manager = world.FindComponent<DebugManager>(true)) {
    debug["panelOpen"] = manager->IsPanelOpen();
    debug["keys"] = manager->InputShowDebugKeyList();
    nlohmann::json stages = nlohmann::json::array();
    // Stage numbers are kept from 0 and shown from 1.
    for (DebugStageSelectButton* row : manager->StageButtons())
      stages.push_back(DebugStageSelectButton::FormatStageNo(row->GetStageNo() + 1) + " " + row->GetStageId());
    debug["stages"] = stages;
    nlohmann::json flags = nlohmann::json::array();
    for (DebugABTestButton* row : manager->ABTestButtons()) flags.push_back(row->propertyName());
    debug["flags"] = flags;
  }
  // These come from GameDataManager, so they are present without a debug panel too.
  debug["killShockStrength"] = GameDataManager::GetKillShockStrength();
  debug["endlessUnLimit"] = GameDataManager::DebugEndlessUnLimit();
  debug["showUI"] = GameDataManager::DebugIsShowUi();
  dump.SetRaw("debug", debug.dump());
}

}  // namespace wf
