// The UI event system: which control the pointer lands on (overlaps, alpha groups, disabled
// and flattened controls, canvas order), what it is told, and the selected object.
#include <gtest/gtest.h>

#include "UITestScene.h"
#include "platform/ui/PointerHandlers.h"
#include "platform/ui/UIAlphaGroup.h"
#include "platform/ui/UISlider.h"
#include "platform/ui/UIText.h"

namespace wf {
namespace {

using test::UIScene;
using Log = std::vector<std::string>;

// ---- hit testing

TEST(UIRaycast, LaterSiblingsAreOnTopAndEdgesAreInside) {
  UIScene s;
  s.Button(s.canvas, "back", {0, 0}, {400, 400});
  s.Button(s.canvas, "front", {200, 0}, {400, 400});  // overlaps the right half of back
  EXPECT_EQ(s.Hit({-150, 0}), "back");
  EXPECT_EQ(s.Hit({100, 0}), "front");
  EXPECT_EQ(s.Hit({0, 0}), "front");   // the shared edge belongs to the one on top
  EXPECT_EQ(s.Hit({500, 0}), "none");  // past front's right edge (400)

  s.Tap({100, 0});
  EXPECT_EQ(s.log, (Log{"front.enter", "front.down", "front.up", "front.click"}));
}

// An overlay covering a button, inside an alpha group configured per case.
struct GroupCase {
  const char* name;
  float alpha;
  bool blocks;
  bool overlayIsTarget;
  std::string hit;
};

void PrintTo(const GroupCase& c, std::ostream* os) { *os << c.name; }

class UIAlphaGroupHits : public ::testing::TestWithParam<GroupCase> {};

TEST_P(UIAlphaGroupHits, BlockOrPassThePointer) {
  const GroupCase& c = GetParam();
  UIScene s;
  s.Button(s.canvas, "button", {0, 0}, {200, 200});
  GameObject* group = s.Element(s.canvas, "group", {0, 0}, {600, 600});
  auto* g = group->AddComponent<UIAlphaGroup>();
  g->SetAlpha(c.alpha);
  g->SetBlocksRaycasts(c.blocks);
  GameObject* overlay = s.Image(group, "overlay", {0, 0}, {600, 600});
  overlay->GetComponent<UIImage>()->SetRaycastTarget(c.overlayIsTarget);
  EXPECT_EQ(s.Hit({0, 0}), c.hit) << c.name;
  s.Tap({0, 0});
  bool clicked = std::find(s.log.begin(), s.log.end(), "button.click") != s.log.end();
  EXPECT_EQ(clicked, c.hit == "button") << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UIAlphaGroupHits,
    ::testing::Values(GroupCase{"blocking group", 1, true, true, "overlay"},
                      GroupCase{"a faded-out group still blocks", 0, true, true, "overlay"},
                      GroupCase{"a group that lets the pointer through", 1, false, true, "button"},
                      GroupCase{"overlay that is no raycast target", 1, true, false, "button"}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(UIRaycast, FlattenedHiddenAndDisabledElementsCatchNothing) {
  UIScene s;
  s.Button(s.canvas, "under", {0, 0}, {300, 300});
  UIButton* popup = s.Button(s.canvas, "popup", {0, 0}, {300, 300});
  popup->transform().SetLocalScale({0, 0, 0});  // a closed popup stays active at scale 0
  EXPECT_EQ(s.Hit({0, 0}), "under");

  popup->transform().SetLocalScale({1, 1, 1});
  GameObject* inner = s.Image(&popup->gameObject(), "inner", {0, 0}, {100, 100});
  EXPECT_EQ(s.Hit({0, 0}), "inner");
  popup->transform().SetLocalScale({1, 0, 1});  // flattened along one axis: children go too
  EXPECT_EQ(s.Hit({0, 0}), "under");

  popup->transform().SetLocalScale({1, 1, 1});
  inner->SetActive(false);
  popup->GetComponent<UIImage>()->SetEnabled(false);
  popup->SetEnabled(false);
  EXPECT_EQ(s.Hit({0, 0}), "under");
}

TEST(UIRaycast, HigherSortingOrderCanvasIsOnTop) {
  UIScene s;
  GameObject* top = s.world.CreateObject("TopCanvas");
  top->AddComponent<Canvas>()->SetSortingOrder(5);
  top->AddComponent<CanvasScaler>();
  s.Button(top, "dialog", {0, 0}, {200, 200});
  s.Button(s.canvas, "hud", {0, 0}, {200, 200});  // later in the tree, lower order
  EXPECT_EQ(s.Hit({0, 0}), "dialog");
}

// ---- events and selection

TEST(UIEvents, NonInteractableButtonsBlockButRaiseNothingAndAreNotSelected) {
  for (bool viaGroup : {false, true}) {
    UIScene s;
    s.Button(s.canvas, "under", {0, 0}, {300, 300});
    UIButton* undo = s.Button(s.canvas, "undo", {0, 0}, {300, 300});
    if (viaGroup)
      undo->gameObject().AddComponent<UIAlphaGroup>()->SetInteractable(false);
    else
      undo->SetInteractable(false);
    s.Tap({0, 0});
    EXPECT_EQ(s.log, Log{}) << (viaGroup ? "group" : "flag");
    EXPECT_FALSE(s.ui.currentSelected()) << (viaGroup ? "group" : "flag");

    undo->SetInteractable(true);
    if (viaGroup) undo->GetComponent<UIAlphaGroup>()->SetInteractable(true);
    s.Tap({0, 0});
    EXPECT_EQ(s.log, (Log{"undo.enter", "undo.down", "undo.up", "undo.click"}));
  }
}

TEST(UIEvents, ClickNeedsDownAndUpOnTheSameControl) {
  UIScene s;
  s.Button(s.canvas, "a", {-300, 0}, {200, 200});
  s.Button(s.canvas, "b", {300, 0}, {200, 200});
  s.Down({-300, 0});
  s.Move({300, 0});
  s.Up({300, 0});
  // The press belongs to a: it hears its up wherever the pointer went; b only saw it pass.
  EXPECT_EQ(s.log, (Log{"a.enter", "a.down", "b.enter", "a.up"}));
}

TEST(UIEvents, PressesOnChildrenReachTheControlAbove) {
  UIScene s;
  UIButton* play = s.Button(s.canvas, "play", {0, 0}, {400, 200});
  GameObject* icon = s.Image(&play->gameObject(), "icon", {-150, 0}, {80, 80});
  GameObject* label = s.Element(&play->gameObject(), "label", {0, 0}, {400, 200});
  label->AddComponent<UIText>()->SetText("Play");
  EXPECT_EQ(s.Hit({-150, 0}), "icon");
  EXPECT_EQ(s.Hit({50, 0}), "play");  // labels do not catch the pointer
  s.Tap({-150, 0});
  EXPECT_EQ(s.log, (Log{"play.enter", "play.down", "play.up", "play.click"}));
  EXPECT_EQ(s.ui.currentSelected(), &play->gameObject());
  (void)icon;
}

TEST(UIEvents, ATapInsideOneFrameStillClicks) {
  UIScene s;
  s.Button(s.canvas, "ok", {0, 0}, {200, 200});
  glm::vec2 p = UIScene::Px({0, 0});
  s.input.Feed({PointerAction::Down, p.x, p.y});
  s.input.Feed({PointerAction::Up, p.x, p.y});
  s.Frame();
  EXPECT_EQ(s.log, (Log{"ok.enter", "ok.down"}));
  s.Frame();
  EXPECT_EQ(s.log, (Log{"ok.enter", "ok.down", "ok.up", "ok.click"}));
}

// Reads the selection in its per-frame step, as the game's controller does.
class SelectionReader : public Behaviour {
 public:
  UIEventSystem* ui = nullptr;
  std::vector<std::string> seen;
  void Update() override {
    auto sel = ui->currentSelected();
    seen.push_back(sel ? sel->name() : "none");
  }
};

TEST(UIEvents, SelectionIsSetOnPressBeforeUpdateAndKeptUntilAPressElsewhere) {
  UIScene s;
  s.Button(s.canvas, "endless", {0, 0}, {200, 200});
  s.Image(s.canvas, "backdrop", {0, 500}, {200, 200});
  auto* reader = s.world.CreateObject("reader")->AddComponent<SelectionReader>();
  reader->ui = &s.ui;
  s.Frame();
  s.Down({0, 0});  // selected in the same frame the press is seen
  s.Up({0, 0});    // kept after the release
  s.Frame();
  s.Tap({0, 500});  // a press on an element that is no control clears it
  s.Tap({0, 0});
  s.Tap({400, -600});  // and so does a press on nothing
  EXPECT_EQ(reader->seen,
            (Log{"none", "endless", "endless", "endless", "none", "none", "endless", "endless", "none", "none"}));
}

// A game control made of the handler interfaces, logging what it hears.
class CustomControl : public Behaviour,
                      public IPointerDownHandler,
                      public IPointerUpHandler,
                      public IPointerEnterHandler,
                      public IPointerExitHandler {
 public:
  Log* log = nullptr;
  void OnPointerDown(const PointerEventData&) override { log->push_back(gameObject().name() + ".down"); }
  void OnPointerUp(const PointerEventData&) override { log->push_back(gameObject().name() + ".up"); }
  void OnPointerEnter(const PointerEventData&) override { log->push_back(gameObject().name() + ".enter"); }
  void OnPointerExit(const PointerEventData&) override { log->push_back(gameObject().name() + ".exit"); }
};

TEST(UIEvents, GameControlsGetEnterAndExitWhileTheHeldPointerCrossesThem) {
  UIScene s;
  for (auto [name, x] : {std::pair{"left", -300.0f}, std::pair{"right", 300.0f}}) {
    GameObject* o = s.Image(s.canvas, name, {x, 0}, {200, 200});
    o->AddComponent<CustomControl>()->log = &s.log;
  }
  s.Move({-300, 0});  // hovering without a press tells nothing (touch screens cannot hover)
  s.Down({-300, 0});
  s.Move({300, 0});
  s.Up({300, 0});
  EXPECT_EQ(s.log, (Log{"left.enter", "left.down", "left.exit", "right.enter", "left.up", "right.exit"}));
  EXPECT_EQ(s.ui.currentSelected()->name(), "left");
}

TEST(UIEvents, AHandlerThatThrowsDoesNotStopTheOthers) {
  UIScene s;
  UIButton* b = s.Button(s.canvas, "b", {0, 0}, {200, 200});
  b->onClick().Add([] { throw std::runtime_error("boom"); });
  std::vector<std::string> errors;
  UnhandledErrors().Add([&](const std::string& m, const std::string&) { errors.push_back(m); });
  s.Tap({0, 0});
  EXPECT_EQ(s.log.back(), "b.click");
  EXPECT_EQ(errors, (Log{"boom"}));
  UnhandledErrors().Clear();
}

// ---- slider

TEST(UISlider, FollowsThePressAndDragAndRaisesOnlyOnRealChanges) {
  UIScene s;
  GameObject* o = s.Element(s.canvas, "strength", {0, 0}, {800, 80});
  auto* slider = o->AddComponent<UISlider>();
  GameObject* fill = s.Image(o, "fill", {0, 0}, {0, 0});
  slider->SetFillRect(fill->GetComponent<UIRect>());
  std::vector<float> changes;
  slider->onValueChanged().Add([&](float v) { changes.push_back(v); });

  s.Down({-200, 0});  // a quarter of the way along
  EXPECT_FLOAT_EQ(slider->value(), 0.25f);
  s.Move({200, 30});  // the drag follows x only
  s.Move({200, 30});  // no movement, no change
  s.Move({900, 0});   // past the end clamps
  s.Up({900, 0});
  EXPECT_EQ(changes, (std::vector<float>{0.25f, 0.75f, 1.0f}));
  EXPECT_EQ(s.ui.currentSelected(), o);
  EXPECT_FLOAT_EQ(fill->GetComponent<UIRect>()->anchorMax().x, 1.0f);

  slider->SetValue(1.0f);  // from code: the same value raises nothing
  slider->SetRange(0, 10);
  slider->SetWholeNumbers(true);
  slider->SetValue(3.4f);
  slider->SetValueWithoutNotify(7);
  EXPECT_EQ(changes, (std::vector<float>{0.25f, 0.75f, 1.0f, 3.0f}));
  EXPECT_FLOAT_EQ(fill->GetComponent<UIRect>()->anchorMax().x, 0.7f);

  slider->SetInteractable(false);
  s.Tap({-400, 0});
  EXPECT_FLOAT_EQ(slider->value(), 7.0f);
}

}  // namespace
}  // namespace wf
