/*
 * Builds one icon per entry of the skin manager's list and keeps the icons in list order, so an
 * icon's index doubles as its skin's id. A tap hands that id to the manager and then marks the
 * icons again from the stored "HandSkin" number, not from the tap itself. Showing the popup runs
 * the same marking.
 */
#include "ui/PopupSkin.h"

#include "foundation/SaveDataManager.h"
#include "platform/log/Log.h"
#include "platform/scene/World.h"
#include "platform/store/SettingsStore.h"
#include "ui/CustomButton.h"
#include "ui/SkinIcon.h"
#include "web/HandSkinManager.h"

namespace wf {

void PopupSkin::Describe(ComponentFields<PopupSkin>& f) {
  f.Inherit<Popup>()
      .Field("_skinIconPrefab", &PopupSkin::_skinIconPrefab)
      .Field("_closeButton", &PopupSkin::_closeButton)
      .Field("_skinManager", &PopupSkin::_skinManager)
      .Field("_container", &PopupSkin::_container);
}
WF_REGISTER_COMPONENT(PopupSkin)

void PopupSkin::InitializeUnique() {
  if (CustomButton* close = _closeButton.Get()) close->onClick.Add(this, [this] { HidePopup(); });
  Transform* container = _container.Get();
  HandSkinManager* skins = _skinManager.Get();
  if (!container || !skins || !_skinIconPrefab) {
    Log::Error("PopupSkin \"" + gameObject().name() +
               "\": _container, _skinManager and _skinIconPrefab must be set");
    return;
  }
  // Whatever the container held beforehand is cleared, so that it ends up with just the icons
  // built below.
  for (Transform* child : container->children()) world().Destroy(&child->gameObject());
  _icons.clear();
  const auto& list = skins->GetListHandSkinData();
  for (size_t i = 0; i < list.size(); ++i) {
    GameObject* obj = world().Instantiate(*_skinIconPrefab);
    SkinIcon* icon = obj ? obj->GetComponent<SkinIcon>() : nullptr;
    if (!icon) {
      Log::Error("PopupSkin: the template \"" + _skinIconPrefab.name() + "\" has no SkinIcon");
      if (obj) world().Destroy(obj);
      return;
    }
    int id = static_cast<int>(i);
    // The callback keeps a Ref, so a tap after the manager is gone skips the change but still
    // refreshes the marks.
    Ref<HandSkinManager> manager(skins);
    icon->SetUp(list[i], [this, manager, id] {
      if (HandSkinManager* m = manager.Get()) m->UpdateHandSkin(id);
      UpdateSelected();
    });
    obj->SetName("Skin" + std::to_string(id));
    obj->transform().SetParent(container, false);
    _icons.emplace_back(icon);
  }
  UpdateSelected();
}

std::vector<SkinIcon*> PopupSkin::Icons() const {
  std::vector<SkinIcon*> out;
  for (const auto& r : _icons)
    if (SkinIcon* icon = r.Get()) out.push_back(icon);
  return out;
}

int PopupSkin::SelectedSkin() const {
  int count = static_cast<int>(_icons.size());
  int stored = SaveDataManager::Store().GetInt("HandSkin", 0);
  // With 5 icons a stored 4 stays 4, while 7 or -1 gives 0; the stored number itself is not
  // rewritten.
  return stored >= 0 && stored < count ? stored : 0;
}

void PopupSkin::UpdateSelected() {
  int selected = SelectedSkin();
  for (size_t i = 0; i < _icons.size(); ++i)
    if (SkinIcon* icon = _icons[i].Get()) icon->SetSelected(static_cast<int>(i) == selected);
}

}  // namespace wf
