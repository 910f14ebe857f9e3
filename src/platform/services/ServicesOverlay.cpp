/*
 * Shows the state of the ad network and the review service as UI objects, and turns presses on
 * them into service calls. State goes one way: Sync makes sure the objects exist, then reads the
 * services and shows, hides and relabels what Build created. Presses go the other way: the click
 * handlers call a service and leave the UI alone, so their effect appears at a following Sync.
 */
#include "platform/services/ServicesOverlay.h"

#include <cmath>
#include <string>

#include "platform/scene/World.h"
#include "platform/services/LocalAdNetwork.h"
#include "platform/services/LocalReviewService.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/UIText.h"

namespace wf {
namespace {

// Canvas units on the 1080 x 1920 reference screen.
constexpr float BANNER_HEIGHT = 150;
constexpr Color CARD_COLOR{0.07f, 0.08f, 0.11f, 1};
constexpr Color BUTTON_COLOR{0.95f, 0.95f, 0.97f, 1};
constexpr Color BUTTON_DISABLED{0.45f, 0.46f, 0.5f, 1};
constexpr Color INK{0.1f, 0.1f, 0.12f, 1};
constexpr Color MUTED{0.7f, 0.72f, 0.78f, 1};
constexpr Color STAR{1.0f, 0.78f, 0.2f, 1};

// Placement of one element within its parent. Trailing members left out of a braced list keep
// their defaults, so the four-part lists in Build get the centred pivot {0.5, 0.5}.
struct Rect {
  glm::vec2 anchorMin{0.5f}, anchorMax{0.5f}, position{0.0f}, size{100.0f}, pivot{0.5f};
};
constexpr Rect FULL{{0, 0}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 0.5f}};

GameObject* Element(World& world, GameObject& parent, const char* name, const Rect& r, int layer) {
  GameObject* o = world.CreateObject(name, &parent.transform());
  o->SetLayer(layer);
  auto* rect = o->AddComponent<UIRect>();
  rect->SetAnchorMin(r.anchorMin);
  rect->SetAnchorMax(r.anchorMax);
  rect->SetPivot(r.pivot);
  rect->SetSizeDelta(r.size);
  rect->SetAnchoredPosition(r.position);
  return o;
}

UIImage* Image(GameObject& o, Color c, UIShape shape = UIShape::Solid, float radius = 0) {
  auto* img = o.AddComponent<UIImage>();
  img->SetColor(c);
  img->SetShape(shape);
  if (radius > 0) img->SetCornerRadius(radius);
  return img;
}

UIText* Label(World& world, GameObject& parent, const char* name, const Rect& r, int layer,
              const std::string& text, float size, Color c) {
  GameObject* o = Element(world, parent, name, r, layer);
  auto* t = o->AddComponent<UIText>();
  t->SetText(text);
  t->SetFontSize(size);
  t->SetColor(c);
  return t;
}

// A rounded button with a centred label; the click runs through the button's own list.
UIButton* Button(World& world, GameObject& parent, const char* name, const Rect& r, int layer,
                 const std::string& text, float fontSize, Color plate, Color ink, std::function<void()> onClick,
                 UIImage** plateOut = nullptr, UIText** labelOut = nullptr) {
  GameObject* o = Element(world, parent, name, r, layer);
  UIImage* img = Image(*o, plate, UIShape::RoundedRect, 28);
  auto* b = o->AddComponent<UIButton>();
  b->onClick().Add(std::move(onClick));
  UIText* label = Label(world, *o, "Label", FULL, layer, text, fontSize, ink);
  if (plateOut) *plateOut = img;
  if (labelOut) *labelOut = label;
  return b;
}

// Acts only when the state differs, so calling it each frame does not repeat the activation; an
// empty Ref is skipped.
void SetActive(const Ref<GameObject>& o, bool on) {
  if (o && o->activeSelf() != on) o->SetActive(on);
}

}  // namespace

ServicesOverlay::ServicesOverlay(LocalAdNetwork& ads, LocalReviewService& review, int uiLayer)
    : _ads(ads), _review(review), _uiLayer(uiLayer) {}

// Creates the tree, leaving empty the texts that SyncAd and SyncBanner write. The handlers capture
// this, so the overlay has to outlive the buttons made here.
void ServicesOverlay::Build(World& world) {
  const int L = _uiLayer;
  GameObject* root = world.CreateObject("Services Overlay");
  root->SetLayer(L);
  world.DontDestroyOnLoad(root);
  auto* canvas = root->AddComponent<Canvas>();
  canvas->SetSortingOrder(SORTING_ORDER);
  root->AddComponent<CanvasScaler>();
  _root = root;

  // Banner strip: its own colour behind a tappable plate.
  GameObject* banner = Element(world, *root, "Banner", {{0, 0}, {1, 0}, {0, 0}, {0, BANNER_HEIGHT}, {0.5f, 0}}, L);
  _bannerBack = Image(*banner, kClear);
  GameObject* plate = Element(world, *banner, "Plate", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1000, 130}}, L);
  Image(*plate, Color(0.92f, 0.93f, 0.96f, 1), UIShape::RoundedRect, 16);
  // _bannerUnit is read at the press, not here, so the click goes to the unit SyncBanner last put
  // in the strip.
  plate->AddComponent<UIButton>()->onClick().Add([this] { _ads.ClickBanner(_bannerUnit); });
  _bannerText = Label(world, *plate, "Text", FULL, L, "", 40, INK);
  _banner = banner;

  GameObject* expanded = Element(world, *root, "Banner Expanded", FULL, L);
  Image(*expanded, CARD_COLOR);
  expanded->AddComponent<UIButton>();  // takes every press while open
  Label(world, *expanded, "Text", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 120}, {1000, 400}}, L,
        "Advertisement\n(expanded banner)", 64, kWhite);
  Button(world, *expanded, "Close", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, -300}, {420, 140}}, L, "Close", 52,
         BUTTON_COLOR, INK, [this] { _ads.CollapseBanner(_bannerUnit); });
  _bannerExpanded = expanded;

  // Full-screen ad card; a press anywhere on it is a click on the ad.
  GameObject* card = Element(world, *root, "Ad Card", FULL, L);
  Image(*card, CARD_COLOR);
  card->AddComponent<UIButton>()->onClick().Add([this] { _ads.ClickShownAd(); });
  _cardTitle = Label(world, *card, "Title", {{0.5f, 1}, {0.5f, 1}, {0, -420}, {1000, 160}}, L, "", 80, kWhite);
  _cardNetwork =
      Label(world, *card, "Network", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 80}, {1000, 240}}, L, "", 44, MUTED);
  _cardCountdown =
      Label(world, *card, "Countdown", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, -220}, {1000, 160}}, L, "", 60, kWhite);
  UIImage* closePlate = nullptr;
  UIText* closeLabel = nullptr;
  // Anchor and pivot are both the top-right corner, which puts the button's own corner 40 units in
  // from the right edge and 60 below the top.
  _close = Button(
      world, *card, "Close", {{1, 1}, {1, 1}, {-40, -60}, {320, 130}, {1, 1}}, L, "Close", 48, BUTTON_COLOR, INK,
      [this] { _ads.CloseShownAd(); }, &closePlate, &closeLabel);
  _closePlate = closePlate;
  _closeLabel = closeLabel;
  _card = card;

  // Rating dialog: five stars and "Not now" over a dimmed screen.
  GameObject* dialog = Element(world, *root, "Rating Dialog", FULL, L);
  Image(*dialog, Color(0, 0, 0, 0.6f));
  dialog->AddComponent<UIButton>();  // the dimmed screen takes presses meant for the game
  GameObject* panel = Element(world, *dialog, "Panel", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {940, 700}}, L);
  Image(*panel, kWhite, UIShape::RoundedRect, 40);
  Label(world, *panel, "Title", {{0.5f, 1}, {0.5f, 1}, {0, -110}, {860, 110}}, L, "Enjoying webfling?", 60, INK);
  Label(world, *panel, "Prompt", {{0.5f, 1}, {0.5f, 1}, {0, -210}, {860, 80}}, L, "Tap a star to rate it", 40,
        Color(0.35f, 0.36f, 0.4f, 1));
  for (int i = 1; i <= 5; ++i) {
    std::string name = "Star " + std::to_string(i);
    // The stars sit 165 units apart around the third: i = 1 gives x = -330, i = 3 gives 0, i = 5
    // gives 330. At 150 wide they leave gaps of 15.
    GameObject* star =
        Element(world, *panel, name.c_str(), {{0.5f, 0.5f}, {0.5f, 0.5f}, {(i - 3) * 165.0f, -10}, {150, 150}}, L);
    // Captures i by value, because the handler runs after the loop variable is gone.
    star->AddComponent<UIButton>()->onClick().Add([this, i] { _review.CloseDialog(i); });
    Label(world, *star, "Glyph", FULL, L, "\u2605", 120, STAR);
  }
  Button(world, *panel, "Not Now", {{0.5f, 0}, {0.5f, 0}, {0, 70}, {400, 120}, {0.5f, 0}}, L, "Not now", 44,
         Color(0.9f, 0.9f, 0.93f, 1), INK, [this] { _review.CloseDialog(std::nullopt); });
  _dialog = dialog;

  for (auto* o : {card, banner, expanded, dialog}) o->SetActive(false);
}

void ServicesOverlay::SyncAd() {
  auto shown = _ads.shownAd();
  SetActive(_card, shown.has_value());
  // Build fills the card's Refs together, so testing _cardTitle stands for the others too.
  if (!shown || !_cardTitle) return;
  _cardTitle->SetText(shown->rewarded ? "Rewarded ad" : "Advertisement");
  _cardNetwork->SetText(shown->info.networkName + "\nad unit " + shown->adUnit);
  // Whole seconds left, rounded up: 3.2 reads as 4, and 0 appears only at the end. Taking off 1e-9
  // keeps rounding noise such as 3.0000000005 from reading as 4, and max keeps an overrun from
  // going negative.
  int left = std::max(0, int(std::ceil(shown->duration - shown->elapsed - 1e-9)));
  // A rewarded ad counts down to its reward and offers Skip until that is granted. Another ad
  // counts down until it is closable, after which the countdown text is empty.
  std::string countdown, close = "Close";
  if (shown->rewarded) {
    countdown = shown->rewardGranted ? "Reward granted" : "Reward in " + std::to_string(left) + " s";
    if (!shown->rewardGranted) close = "Skip";
  } else if (!shown->closable) {
    countdown = "You can close this ad in " + std::to_string(left) + " s";
  }
  _cardCountdown->SetText(countdown);
  _closeLabel->SetText(close);
  // closable alone decides whether the button works, whatever its label says, so one reading Skip
  // may still be disabled.
  _close->SetInteractable(shown->closable);
  _closePlate->SetColor(shown->closable ? BUTTON_COLOR : BUTTON_DISABLED);
}

void ServicesOverlay::SyncBanner() {
  // There is one strip, so only the first visible banner is shown. view points into this local
  // list and must not outlive the call.
  auto banners = _ads.visibleBanners();
  const LocalAdNetwork::BannerView* view = banners.empty() ? nullptr : &banners.front();
  SetActive(_banner, view != nullptr);
  SetActive(_bannerExpanded, view && view->expanded);
  if (!view) return;
  _bannerUnit = view->adUnit;
  _bannerBack->SetColor(view->background);
  _bannerText->SetText("Ad \u00b7 " + view->networkName + " \u2014 tap to open");
  if (auto* r = _banner->GetComponent<UIRect>()) {
    // Anchors and pivot move to the same edge. At the top their y is 1, so the strip hangs down
    // from the screen edge; for any other position it is 0 and the strip stands on the bottom
    // edge.
    bool top = view->position == BannerPosition::TopCenter;
    r->SetAnchorMin({0, top ? 1.0f : 0.0f});
    r->SetAnchorMax({1, top ? 1.0f : 0.0f});
    r->SetPivot({0.5f, top ? 1.0f : 0.0f});
  }
}

// Build has to come first, since SyncBanner writes through the Refs it fills without testing each
// one. The dialog's texts are fixed, so only its visibility follows the service.
void ServicesOverlay::Sync(World& world) {
  if (!_root) Build(world);
  SyncBanner();
  SyncAd();
  SetActive(_dialog, _review.dialogOpen());
}

}  // namespace wf
