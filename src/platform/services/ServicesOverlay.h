// ServicesOverlay: the window's view of the local services, built from the retained UI on a
// canvas above every other: the full-screen ad card (close after its delay; a rewarded ad's
// countdown and skip), the banner strip and the rating dialog. It owns those UI objects (kept
// across scene loads) and mirrors the services' state onto them once per frame.
#pragma once
#include <string>

#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"

namespace wf {

class World;
class LocalAdNetwork;
class LocalReviewService;
class UIButton;
class UIImage;
class UIText;

class ServicesOverlay {
 public:
  // Canvas sorting order: above every game canvas.
  static constexpr int SORTING_ORDER = 30000;

  ServicesOverlay(LocalAdNetwork& ads, LocalReviewService& review, int uiLayer);

  // Builds the UI objects when missing (first frame, or after the world was cleared), then shows,
  // hides and labels them from the services' state.
  void Sync(World& world);
  Ref<GameObject> root() const { return _root; }

 private:
  void Build(World& world);
  void SyncAd();
  void SyncBanner();

  LocalAdNetwork& _ads;
  LocalReviewService& _review;
  int _uiLayer;
  Ref<GameObject> _root, _card, _banner, _bannerExpanded, _dialog;
  Ref<UIText> _cardTitle, _cardNetwork, _cardCountdown, _closeLabel;
  Ref<UIButton> _close;
  Ref<UIImage> _closePlate, _bannerBack;
  Ref<UIText> _bannerText;
  std::string _bannerUnit;  // the banner the strip shows
};

}  // namespace wf
