// UI layout: the canvas scale, anchoring inside parents, the Transform carrying the anchored
// position both ways, and scale and rotation from the Transform.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "UITestScene.h"
#include "platform/scene/Assets.h"
#include "platform/ui/UIGeometry.h"
#include "platform/ui/UIGridLayout.h"

namespace wf {
namespace {

using test::UIScene;

void ExpectNear(glm::vec2 a, glm::vec2 b, const char* what) {
  EXPECT_NEAR(a.x, b.x, 1e-3f) << what;
  EXPECT_NEAR(a.y, b.y, 1e-3f) << what;
}

TEST(UIGeometry, ScaleFactorFollowsWidthOrHeightOrABlend) {
  struct Case {
    glm::vec2 screen, reference;
    float match, factor;
  } cases[] = {
      {{540, 960}, {1080, 1920}, 1, 0.5f},                 // follow the height
      {{540, 1200}, {1080, 1920}, 1, 0.625f},              // a taller phone: units still span the height
      {{540, 1200}, {1080, 1920}, 0, 0.5f},                // follow the width
      {{1080, 960}, {1080, 1920}, 0.5f, std::sqrt(0.5f)},  // log-space blend of 1 and 0.5
      {{540, 960}, {0, 0}, 1, 1},                          // no reference: one unit per pixel
  };
  for (auto& c : cases)
    EXPECT_NEAR(UIGeometry::ScaleFactor(c.screen, c.reference, c.match), c.factor, 1e-5f)
        << c.screen.x << "x" << c.screen.y << " match " << c.match;
}

TEST(UILayout, AnchorsPlaceElementsOnTheScreenInPixels) {
  UIScene s;
  // Stretched over the whole canvas, 50 units in from each edge.
  GameObject* panel = s.Element(s.canvas, "panel", {0, 0}, {-100, -100});
  auto* pr = panel->GetComponent<UIRect>();
  pr->SetAnchorMin({0, 0});
  pr->SetAnchorMax({1, 1});
  // Pinned to the panel's top-right corner by its own top-right corner, 20 units further in.
  GameObject* badge = s.Element(panel, "badge", {-20, -20}, {100, 60});
  auto* br = badge->GetComponent<UIRect>();
  br->SetAnchorMin({1, 1});
  br->SetAnchorMax({1, 1});
  br->SetPivot({1, 1});
  s.Frame();

  glm::vec2 c[4];
  pr->ScreenCorners(c);
  ExpectNear(c[0], {25, 25}, "panel bottom-left");
  ExpectNear(c[2], {515, 935}, "panel top-right");
  br->ScreenCorners(c);
  ExpectNear(c[2], {505, 925}, "badge top-right");
  ExpectNear(c[0], {455, 895}, "badge bottom-left");
  // World positions of UI objects are screen pixels: the pivot of the badge.
  ExpectNear(glm::vec2(badge->transform().position()), {505, 925}, "badge pivot");

  // A wider screen keeps the badge on the corner; the canvas stays 1920 units tall.
  s.input.SetScreenSize(720, 960);
  s.Frame();
  br->ScreenCorners(c);
  ExpectNear(c[2], {685, 925}, "badge top-right after resize");
  ExpectNear(br->anchoredPosition(), {-20, -20}, "anchored position kept");
}

TEST(UILayout, MovesThroughTheTransformAreReadBackIntoTheAnchoredPosition) {
  UIScene s;
  GameObject* icon = s.Element(s.canvas, "icon", {100, 200}, {50, 50});
  auto* r = icon->GetComponent<UIRect>();
  s.Frame();
  ExpectNear(glm::vec2(icon->transform().position()), UIScene::Px({100, 200}), "placed");

  // A world-position move (pixels), as a tween of the icon's position would make.
  icon->transform().SetPosition({300, 700, 0});
  ExpectNear(r->anchoredPosition(), {60, 440}, "read back at once");
  s.Frame();
  ExpectNear(glm::vec2(icon->transform().position()), {300, 700}, "layout keeps the move");

  r->SetAnchoredPosition({0, 0});
  ExpectNear(glm::vec2(icon->transform().position()), {270, 480}, "anchored position wins again");
}

TEST(UILayout, AMoveRightAfterCreationIsKept) {
  // Built from data (no setter runs), then moved before any layout has seen it.
  AssetDatabase db("");
  std::vector<std::string> errors;
  auto prefab = db.AddPrefabFromText(
      "icon", R"({"name": "icon", "components": [{"type": "UIRect", "_anchoredPosition": [10, 10]}]})", errors);
  ASSERT_TRUE(prefab) << errors.front();
  UIScene s;
  s.Frame();
  GameObject* icon = s.world.Instantiate(*prefab, &s.canvas->transform());
  icon->transform().SetPosition({100, 100, 0});
  s.Frame();
  ExpectNear(glm::vec2(icon->transform().position()), {100, 100}, "kept");
  ExpectNear(icon->GetComponent<UIRect>()->anchoredPosition(), {-340, -760}, "read back");
}

// Layout is skipped while nothing below the canvas changes; each of these changes, made after a
// few quiet frames, must still reach a corner badge two levels down.
TEST(UILayout, ChangesAfterQuietFramesStillReachTheElementsBelow) {
  struct Case {
    const char* name;
    void (*change)(UIScene&, GameObject* panel, GameObject* badge);
    glm::vec2 badgeTopRight;  // screen pixels after the change
  } cases[] = {
      {"the panel's size (no pose written)",
       [](UIScene&, GameObject* panel, GameObject*) {
         panel->GetComponent<UIRect>()->SetSizeDelta({600, 400});
       },
       {410, 570}},
      {"the panel moved through its transform",
       [](UIScene&, GameObject* panel, GameObject*) {
         panel->transform().SetPosition({300, 500, 0});
       },
       {390, 540}},
      {"the screen size",
       [](UIScene& s, GameObject*, GameObject*) { s.input.SetScreenSize(720, 960); },
       {450, 520}},
      {"the panel re-parented under a new holder",
       [](UIScene& s, GameObject* panel, GameObject*) {
         GameObject* holder = s.Element(s.canvas, "holder", {200, 0}, {10, 10});
         panel->transform().SetParent(&holder->transform(), false);
       },
       {460, 520}},
  };
  for (const Case& c : cases) {
    UIScene s;
    GameObject* panel = s.Element(s.canvas, "panel", {0, 0}, {400, 200});
    GameObject* badge = s.Element(panel, "badge", {-20, -20}, {100, 60});
    auto* br = badge->GetComponent<UIRect>();
    br->SetAnchorMin({1, 1});
    br->SetAnchorMax({1, 1});
    br->SetPivot({1, 1});
    for (int f = 0; f < 3; ++f) s.Frame();
    glm::vec2 corners[4];
    br->ScreenCorners(corners);
    ExpectNear(corners[2], {360, 520}, "before");
    c.change(s, panel, badge);
    s.Frame();
    br->ScreenCorners(corners);
    ExpectNear(corners[2], c.badgeTopRight, c.name);
    ExpectNear(br->anchoredPosition(), {-20, -20}, c.name);
  }
}

// Objects and rectangles that come under a canvas after quiet frames are laid out too: what is
// made or moved there marks the path up to the canvas, which the layout follows down.
TEST(UILayout, ElementsThatComeUnderAQuietCanvasAreLaidOut) {
  UIScene s;
  GameObject* panel = s.Element(s.canvas, "panel", {0, 0}, {400, 200});
  GameObject* loose = s.world.CreateObject("loose");  // outside any canvas: touched for good
  for (int f = 0; f < 3; ++f) s.Frame();

  // Made below the panel, moved there by its Transform before any layout saw it.
  GameObject* late = s.world.CreateObject("late", &panel->transform());
  late->AddComponent<UIRect>();
  late->transform().SetLocalPosition({30, 40, 0});
  // Given a rectangle after it was made, then anchored to the panel's top-right corner.
  GameObject* plain = s.world.CreateObject("plain", &panel->transform());
  s.Frame();
  auto* pr = plain->AddComponent<UIRect>();
  pr->SetAnchorMin({1, 1});
  pr->SetAnchorMax({1, 1});
  // Made outside and anchored to a corner of nothing, then brought in keeping its local values.
  auto* lr = loose->AddComponent<UIRect>();
  lr->SetAnchorMin({1, 1});
  lr->SetAnchorMax({1, 1});
  s.Frame();
  loose->transform().SetParent(&panel->transform(), false);
  s.Frame();
  EXPECT_EQ(late->GetComponent<UIRect>()->anchoredPosition(), glm::vec2(30, 40));
  ExpectNear(glm::vec2(late->transform().position()), UIScene::Px({30, 40}), "late");
  ExpectNear(glm::vec2(plain->transform().position()), UIScene::Px({200, 100}), "plain");
  ExpectNear(glm::vec2(loose->transform().position()), UIScene::Px({200, 100}), "loose");
  EXPECT_EQ(lr->anchoredPosition(), glm::vec2(0, 0));
}

TEST(UILayout, AGridPlacesItsCellsAndLeavesAQuietCanvasAlone) {
  UIScene s;
  GameObject* list = s.Element(s.canvas, "list", {0, 0}, {400, 400});
  auto* grid = list->AddComponent<UIGridLayout>();
  std::vector<GameObject*> rows;
  for (int i = 0; i < 3; ++i) rows.push_back(s.Element(list, "row" + std::to_string(i), {0, 0}, {10, 10}));
  for (int f = 0; f < 3; ++f) s.Frame();
  // Cells of 200 × 80 with 10 between, from the list's top-left corner (-200, 200).
  ExpectNear(glm::vec2(rows[2]->transform().position()), UIScene::Px({-100, 200 - 180 - 40}), "third row");
  EXPECT_EQ(rows[2]->GetComponent<UIRect>()->sizeDelta(), grid->cellSize());
  s.Frame();
  EXPECT_FALSE(s.canvas->transform().touchedSinceLayout()) << "a grid already in place writes nothing";

  rows[0]->SetActive(false);
  s.Frame();
  ExpectNear(glm::vec2(rows[2]->transform().position()), UIScene::Px({-100, 200 - 90 - 40}), "moved up a row");
  // A row moved by hand goes back to its cell.
  rows[1]->transform().SetPosition({0, 0, 0});
  s.Frame();
  ExpectNear(glm::vec2(rows[1]->transform().position()), UIScene::Px({-100, 200 - 40}), "back in its cell");
}

TEST(UILayout, ScaleAndRotationComeFromTheTransform) {
  UIScene s;
  GameObject* ring = s.Element(s.canvas, "ring", {0, 0}, {200, 100});
  ring->transform().SetLocalScale({2, 2, 1});
  ring->transform().SetLocalEulerAngles({0, 0, 90});  // counter-clockwise on screen
  s.Frame();
  glm::vec2 c[4];
  ring->GetComponent<UIRect>()->ScreenCorners(c);
  // 200 × 100 units at scale 2 is 200 × 100 pixels; turned a quarter, it stands 200 tall.
  ExpectNear(c[0], {320, 380}, "bottom-left corner turned to the lower right");
  ExpectNear(c[2], {220, 580}, "top-right corner turned to the upper left");
}

}  // namespace
}  // namespace wf
