// PopupSkin: the popup that lists every hand skin as an icon. Choosing an icon applies and
// stores that skin at once and moves the chosen mark; the popup stays open.
#pragma once
#include <vector>

#include "platform/scene/Assets.h"
#include "platform/scene/Reflection.h"
#include "platform/scene/Transform.h"
#include "ui/Popup.h"

namespace wf {

class CustomButton;
class HandSkinManager;
class SkinIcon;

class PopupSkin : public Popup {
  WF_COMPONENT(PopupSkin)

 public:
  // The icons in skin order.
  std::vector<SkinIcon*> Icons() const;
  // The skin the icons mark as chosen (the stored one, 0 when off the list).
  int SelectedSkin() const;

 protected:
  void InitializeUnique() override;
  void ShowPopupUnique() override { UpdateSelected(); }

 private:
  void UpdateSelected();

  AssetRef<Prefab> _skinIconPrefab;
  Ref<CustomButton> _closeButton;
  Ref<HandSkinManager> _skinManager;
  Ref<Transform> _container;
  std::vector<Ref<SkinIcon>> _icons;
};

}  // namespace wf
