// UI components read from asset data: every field by its name, enums by name, references
// between elements of one template, and a clear error for a bad value.
#include <gtest/gtest.h>

#include "UITestScene.h"
#include "platform/scene/Assets.h"
#include "platform/ui/UIAlphaGroup.h"
#include "platform/ui/UISlider.h"
#include "platform/ui/UIText.h"

namespace wf {
namespace {

// The slider names its fill as "Gauge/Fill", a path that leaves out the root's own name, while the
// lookups through the world below start with "HUD/". Fill also comes after the slider in the text,
// so the reference points forward to an element not yet read.
const char* HUD = R"({
  "name": "HUD",
  "components": [
    {"type": "Canvas", "_sortingOrder": 2},
    {"type": "CanvasScaler", "_referenceResolution": [1080, 1920], "_matchWidthOrHeight": 1}
  ],
  "children": [
    {"name": "Retry", "layer": 5, "components": [
      {"type": "UIRect", "_anchorMin": [0.5, 0], "_anchorMax": [0.5, 0], "_pivot": [0.5, 0],
       "_anchoredPosition": [0, 120], "_sizeDelta": [400, 160]},
      {"type": "UIImage", "_shape": "RoundedRect", "_cornerRadius": 40, "_color": [255, 128, 0, 255]},
      {"type": "UIButton", "_interactable": true},
      {"type": "UIAlphaGroup", "_alpha": 0.5, "_blocksRaycasts": true, "_interactable": true}
    ], "children": [
      {"name": "Label", "components": [
        {"type": "UIRect", "_anchorMin": [0, 0], "_anchorMax": [1, 1], "_sizeDelta": [0, 0]},
        {"type": "UIText", "_text": "もう一度", "_fontSize": 64, "_alignment": "UpperRight",
         "_color": "#FFFFFF80"}
      ]}
    ]},
    {"name": "Gauge", "components": [
      {"type": "UIRect", "_sizeDelta": [800, 60]},
      {"type": "UISlider", "_value": 0.4, "_fillRect": "Gauge/Fill"}
    ], "children": [
      {"name": "Fill", "components": [
        {"type": "UIRect", "_anchorMin": [0, 0], "_anchorMax": [1, 1], "_sizeDelta": [0, 0]},
        {"type": "UIImage"}
      ]}
    ]}
  ]
})";

TEST(UIAssets, ATemplateBuildsAWorkingUI) {
  AssetDatabase db("");
  std::vector<std::string> errors;
  auto prefab = db.AddPrefabFromText("hud", HUD, errors);
  // Stops here on failure because the prefab is dereferenced below. The message calls front() only
  // when there is an error to show.
  ASSERT_TRUE(prefab && errors.empty()) << (errors.empty() ? "" : errors.front());
  test::UIScene s;
  // The scene's own canvas is switched off so that it takes no part in the tap below.
  s.canvas->SetActive(false);
  GameObject* hud = s.world.Instantiate(*prefab);
  ASSERT_TRUE(hud);
  s.Frame();

  EXPECT_EQ(hud->GetComponent<Canvas>()->sortingOrder(), 2);
  GameObject* retry = s.world.Find("HUD/Retry");
  ASSERT_TRUE(retry);
  auto* img = retry->GetComponent<UIImage>();
  EXPECT_EQ(img->shape(), UIShape::RoundedRect);
  // The asset's alpha of 255 matches the three-argument colour, which is therefore opaque.
  EXPECT_EQ(img->color(), Color::FromBytes(255, 128, 0));
  EXPECT_FLOAT_EQ(retry->GetComponent<UIAlphaGroup>()->alpha(), 0.5f);
  auto* text = s.world.Find("HUD/Retry/Label")->GetComponent<UIText>();
  EXPECT_EQ(text->text(), "もう一度");
  EXPECT_EQ(text->alignment(), TextAlignment::UpperRight);
  // The hex form ends with alpha: 0x80 is 128.
  EXPECT_EQ(text->color(), Color::FromBytes(255, 255, 255, 128));

  // Bottom-centre anchoring: 400 × 160 units = 200 × 80 px, 60 px above the bottom edge.
  glm::vec2 c[4];
  retry->GetComponent<UIRect>()->ScreenCorners(c);
  // The screen is 540 px wide, so the bottom centre is x = 270, and half of the 200 px width puts
  // the left edge at 170. Vertically, 60 + 80 gives the top edge at 140.
  EXPECT_NEAR(c[0].x, 170, 1e-3f);
  EXPECT_NEAR(c[0].y, 60, 1e-3f);
  EXPECT_NEAR(c[2].y, 140, 1e-3f);

  auto* gauge = s.world.Find("HUD/Gauge")->GetComponent<UISlider>();
  EXPECT_FLOAT_EQ(gauge->value(), 0.4f);
  // The asset sets this anchor to 1, so reading 0.4 proves that the reference was resolved and the
  // slider moved its fill.
  EXPECT_FLOAT_EQ(s.world.Find("HUD/Gauge/Fill")->GetComponent<UIRect>()->anchorMax().x, 0.4f);

  // Positions count from the canvas centre in units, which puts the bottom edge at -960. Retry
  // spans 120 to 280 units above it, so its middle is at 200.
  s.Tap({0, -960 + 200});  // the middle of Retry
  EXPECT_EQ(s.ui.currentSelected(), retry);
  EXPECT_EQ(s.ui.currentSelected()->layer(), 5);
}

TEST(UIAssets, BadValuesNameTheObjectAndField) {
  AssetDatabase db("");
  std::vector<std::string> errors;
  auto prefab = db.AddPrefabFromText("bad", R"({"name": "B", "components": [{"type": "Canvas"}],
      "children": [{"name": "Img", "components": [{"type": "UIRect"},
                                                  {"type": "UIImage", "_shape": "Star"}]}]})",
                                     errors);
  // The unknown shape "Star" must not be reported yet: parsing the template succeeds without
  // checking field values.
  ASSERT_TRUE(prefab && errors.empty());
  // Field values are read when the objects are built.
  test::UIScene s;
  LoadContext ctx(&db, "bad.json");
  // Building through an explicit context, rather than Instantiate as above, lets the test read the
  // collected errors afterwards.
  BuildTemplate(s.world, *prefab, nullptr, ctx);
  errors = ctx.errors();
  // Must stop the test when the list is empty, since errors[0] would then be out of bounds.
  ASSERT_FALSE(errors.empty());
  EXPECT_NE(errors[0].find("Img"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("_shape"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("Star"), std::string::npos) << errors[0];
}

}  // namespace
}  // namespace wf
