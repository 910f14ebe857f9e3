// Pictures of templates, offscreen: a template drawn into its own texture and shown through a UI
// image the right way up, framed on its focus, with nothing of it left in the game's world.
#include <gtest/gtest.h>

#include <functional>

#include <memory>

#include "platform/render/Renderer.h"
#include "platform/render/TemplatePictures.h"
#include "platform/render/Window.h"
#include "platform/scene/Assets.h"
#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UIEventSystem.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIRect.h"

namespace wf {
namespace {

// A large cube above a speck: the picture's top half is cube, its bottom half background.
const char* const TOP_HEAVY = R"({
  "name": "topHeavy",
  "children": [
    {"name": "cube", "transform": {"position": [0, 1, 0]},
     "components": [{"type": "MeshFilter", "mesh": "cube"}, {"type": "MeshRenderer"}]},
    {"name": "speck", "transform": {"position": [0, -1, 0], "scale": 0.01},
     "components": [{"type": "MeshFilter", "mesh": "cube"}, {"type": "MeshRenderer"}]}
  ]
})";

class TemplatePictureTest : public ::testing::Test {
 protected:
  Window window;  // outlives the world and its renderer
  AssetDatabase db{"/nonexistent-assets"};
  std::unique_ptr<World> world;
  Renderer* renderer = nullptr;
  TemplatePictures* pictures = nullptr;
  UIImage* image = nullptr;
  std::shared_ptr<const Prefab> prefab;

  void SetUp() override {
    Window::Options o;
    o.hidden = true;
    o.vsync = false;
    if (!window.Open(o)) GTEST_SKIP() << "no GL context: " << window.error();
    std::vector<std::string> errors;
    prefab = db.AddPrefabFromText("topHeavy", TOP_HEAVY, errors);
    for (auto& e : errors) ADD_FAILURE() << e;
    ASSERT_TRUE(prefab);
    world = std::make_unique<World>(&db);
    auto& ui = world->AddSystem<UIEventSystem>(*world);
    renderer = &world->AddSystem<Renderer>(window);
    ASSERT_TRUE(renderer->ok()) << renderer->error();
    renderer->AddOverlayPass([&ui] { ui.DrawOverlay(); });
    pictures = &world->AddSystem<TemplatePictures>();
    GameObject* canvas = world->CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* pic = world->CreateObject("Picture", &canvas->transform());
    auto* rect = pic->AddComponent<UIRect>();
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({1, 1});
    rect->SetSizeDelta({0, 0});
    image = pic->AddComponent<UIImage>();
  }
  void TearDown() override { world.reset(); }

  // Screen pixel (origin bottom-left) of the last frame.
  glm::ivec3 PixelAt(float fx, float fy) {
    int w = 0, h = 0;
    auto px = renderer->ReadPixels(w, h);
    int x = static_cast<int>(fx * (w - 1)), y = static_cast<int>(fy * (h - 1));
    size_t i = (static_cast<size_t>(h - 1 - y) * w + x) * 4;
    return {px[i], px[i + 1], px[i + 2]};
  }
};

TEST_F(TemplatePictureTest, ATemplateIsDrawnIntoItsPictureTheRightWayUp) {
  PictureView view;
  view.size = 128;
  view.background = Color(0, 0, 1, 1);
  image->SetTexture(pictures->Request(AssetRef<Prefab>(prefab, "topHeavy"), view));
  ASSERT_EQ(image->texture()->id, 0u) << "not drawn before a frame";
  const size_t objects = world->roots().size();
  world->Frame(1 / 60.f);
  EXPECT_NE(image->texture()->id, 0u);
  EXPECT_EQ(pictures->pendingCount(), 0u);
  EXPECT_EQ(world->roots().size(), objects) << "the template was built in a world of its own";
  glm::ivec3 top = PixelAt(0.5f, 0.75f), bottom = PixelAt(0.5f, 0.2f);
  EXPECT_GT(top.r, 120) << "the cube, lit, at the top";
  EXPECT_LT(bottom.r, 40) << "background below";
  EXPECT_GT(bottom.b, 200);
}

TEST_F(TemplatePictureTest, TheFocusObjectFillsThePicture) {
  PictureView view;
  view.size = 128;
  view.background = Color(0, 0, 1, 1);
  view.focus = "speck";
  image->SetTexture(pictures->Request(AssetRef<Prefab>(prefab, "topHeavy"), view));
  world->Frame(1 / 60.f);
  // Framed on the speck: the speck fills the middle; the cube is far out of the picture.
  glm::ivec3 middle = PixelAt(0.5f, 0.5f), edge = PixelAt(0.5f, 0.97f);
  EXPECT_GT(middle.r, 120);
  EXPECT_LT(edge.r, 40);
}

// A start's first frame shows sooner without pictures nobody sees yet: they wait a frame,
// whether their image is inactive or scaled to nothing (a popup before it opens).
TEST_F(TemplatePictureTest, APictureNotShownIsDrawnAFrameLater) {
  PictureView view;
  view.size = 64;
  view.background = Color(0, 0, 1, 1);
  struct Case {
    const char* name;
    std::function<void(GameObject&, bool)> show;
  };
  const Case cases[] = {
      {"inactive", [](GameObject& o, bool on) { o.SetActive(on); }},
      {"scaled to nothing",
       [](GameObject& o, bool on) { o.transform().SetLocalScale(glm::vec3(on ? 1.0f : 0.0f)); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.show(image->gameObject(), false);
    image->SetTexture(pictures->Request(AssetRef<Prefab>(prefab, "topHeavy"), view));
    std::shared_ptr<const UITexture> unshown = pictures->Request(AssetRef<Prefab>(prefab, "topHeavy"), view);
    world->Frame(1 / 60.f);
    EXPECT_EQ(image->texture()->id, 0u) << "held back while not shown";
    EXPECT_EQ(unshown->id, 0u);
    EXPECT_EQ(pictures->pendingCount(), 0u);
    c.show(image->gameObject(), true);
    world->Frame(1 / 60.f);
    EXPECT_NE(image->texture()->id, 0u);
    EXPECT_NE(unshown->id, 0u) << "its frame came";
    EXPECT_GT(PixelAt(0.5f, 0.2f).b, 200) << "the picture's background fills the screen";
  }
}

TEST_F(TemplatePictureTest, AHeldBackPictureOutlivingTheRendererIsLeftUndrawn) {
  PictureView view;
  view.size = 32;
  std::shared_ptr<const UITexture> kept = pictures->Request(AssetRef<Prefab>(prefab, "topHeavy"), view);
  image->gameObject().SetActive(false);
  world->Frame(1 / 60.f);
  ASSERT_TRUE(kept->drawNow);
  world.reset();
  EXPECT_FALSE(kept->drawNow) << "no way back into a renderer that is gone";
  kept->DrawNow();
  EXPECT_EQ(kept->id, 0u);
}

TEST_F(TemplatePictureTest, APictureNobodyHoldsIsNotDrawn) {
  PictureView view;
  { auto dropped = pictures->Request(AssetRef<Prefab>(prefab, "topHeavy"), view); }
  world->Frame(1 / 60.f);
  EXPECT_EQ(pictures->pendingCount(), 0u);
  EXPECT_EQ(pictures->requestCount(), 1u);
}

}  // namespace
}  // namespace wf
