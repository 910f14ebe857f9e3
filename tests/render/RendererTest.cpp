// The GL renderer, offscreen (SDL_VIDEODRIVER=offscreen): background, lighting, the main light
// switch, instancing, and screenshots of the demo scene. Skipped only when no GL context exists.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/scene/Assets.h"
#include "platform/scene/World.h"

namespace wf {
namespace {

struct Rgb {
  int r, g, b;
};

class RendererTest : public ::testing::Test {
 protected:
  // Declared first: the window outlives the world and its renderer.
  Window window;
  std::unique_ptr<AssetDatabase> assets;
  std::unique_ptr<World> world;
  Renderer* renderer = nullptr;

  void SetUp() override {
    Window::Options o;
    o.hidden = true;
    o.vsync = false;
    if (!window.Open(o)) GTEST_SKIP() << "no GL context: " << window.error();
  }
  void TearDown() override { world.reset(); }

  void MakeWorld(AssetDatabase* db = nullptr) {
    world = std::make_unique<World>(db);
    renderer = &world->AddSystem<Renderer>(window);
    ASSERT_TRUE(renderer->ok()) << renderer->error();
  }
  Camera* MakeCamera(glm::vec3 pos, Color bg) {
    GameObject* o = world->CreateObject("Main Camera");
    o->transform().SetPosition(pos);
    Camera* c = o->AddComponent<Camera>();
    c->SetBackgroundColor(bg);
    return c;
  }
  GameObject* MakeMesh(const char* mesh, glm::vec3 pos, MaterialRef m) {
    GameObject* o = world->CreateObject(mesh);
    o->transform().SetPosition(pos);
    o->AddComponent<MeshFilter>()->SetMesh(Mesh::Primitive(mesh));
    o->AddComponent<MeshRenderer>()->SetSharedMaterial(std::move(m));
    return o;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world->Frame(1.0f / 60.0f);
  }
  // Pixel in screen convention (origin bottom-left), from the last frame.
  Rgb PixelAt(int x, int y) {
    int w = 0, h = 0;
    auto px = renderer->ReadPixels(w, h);
    size_t i = (static_cast<size_t>(h - 1 - y) * w + x) * 4;
    return {px[i], px[i + 1], px[i + 2]};
  }
};

void ExpectColour(Rgb got, Rgb want, int tol, const char* what) {
  EXPECT_NEAR(got.r, want.r, tol) << what;
  EXPECT_NEAR(got.g, want.g, tol) << what;
  EXPECT_NEAR(got.b, want.b, tol) << what;
}

TEST_F(RendererTest, BackgroundLitBoxAndMainLightSwitch) {
  MakeWorld();
  MakeCamera({0, 0, -5}, Color::FromBytes(40, 100, 200));
  GameObject* sun = world->CreateObject("Directional Light");
  sun->transform().SetEulerAngles({30, 20, 0});  // shining forward and down onto the camera-facing side
  sun->AddComponent<Light>()->SetColor(kWhite);
  GameObject* box = MakeMesh("box", {0, 0, 0}, Material::Make(Color(1, 0, 0)));
  box->transform().SetEulerAngles({0, 30, 0});
  Frames(2);

  EXPECT_EQ(world->time().frameCount, 2u);
  ExpectColour(PixelAt(3, 3), {40, 100, 200}, 1, "background in the corner");
  ExpectColour(PixelAt(536, 956), {40, 100, 200}, 1, "background in the far corner");
  Rgb lit = PixelAt(270, 480);
  EXPECT_GT(lit.r, 150) << "the box is red and lit";
  EXPECT_LT(lit.g, 20);
  EXPECT_LT(lit.b, 20);

  sun->SetActive(false);
  Frames(1);
  Rgb dark = PixelAt(270, 480);
  EXPECT_LT(dark.r, lit.r - 40) << "without the main light only the ambient term remains";
  EXPECT_GT(dark.r, 20);

  // An unlit material shows its colour as it is.
  box->GetComponent<MeshRenderer>()->material()->SetLit(false);
  Frames(1);
  ExpectColour(PixelAt(270, 480), {255, 0, 0}, 1, "unlit");
}

TEST_F(RendererTest, HundredsOfPartsDrawInAFewCalls) {
  MakeWorld();
  MakeCamera({0, 5, -30}, kBlack);
  MaterialRef colours[] = {Material::Make(Color(1, 0, 0)), Material::Make(Color(0, 1, 0)), Material::Make(Color(0, 0, 1))};
  GameObject* first = nullptr;
  for (int i = 0; i < 300; ++i) {
    GameObject* o = MakeMesh(i % 4 == 0 ? "sphere" : "box", {(i % 20) - 10.0f, (i / 20) * 1.0f, 0}, colours[i % 3]);
    if (!first) first = o;
  }
  Frames(1);
  EXPECT_EQ(renderer->visible().size(), 300u);
  EXPECT_EQ(renderer->drawCalls(), 2) << "one instanced call per mesh";
  // What the last frame drew is handed out as handles: one destroyed since reads as none.
  std::vector<Ref<Drawable>> seen = renderer->visible();
  world->Destroy(first);
  Frames(1);
  size_t gone = 0;
  for (const Ref<Drawable>& d : seen) gone += d.IsNone();
  EXPECT_EQ(gone, 1u);
}

TEST_F(RendererTest, DemoSceneScreenshot) {
  assets = std::make_unique<AssetDatabase>(WEBFLING_SOURCE_ASSETS);
  auto errors = assets->LoadAll();
  for (auto& e : errors) ADD_FAILURE() << e;
  MakeWorld(assets.get());
  ASSERT_TRUE(world->LoadSceneNow("demo"));
  std::string path = (std::filesystem::temp_directory_path() / "webfling-render-test.png").string();
  std::filesystem::remove(path);
  renderer->RequestScreenshot(path, 30);
  Frames(30);
  ASSERT_FALSE(renderer->screenshotPending());
  ASSERT_EQ(renderer->screenshotError(), "");

  int w = 0, h = 0, n = 0;
  unsigned char* img = stbi_load(path.c_str(), &w, &h, &n, 3);
  ASSERT_NE(img, nullptr) << path;
  EXPECT_EQ(w, 540);
  EXPECT_EQ(h, 960);
  auto at = [&](int x, int row) {  // image rows run top to bottom
    const unsigned char* p = img + (static_cast<size_t>(row) * w + x) * 3;
    return Rgb{p[0], p[1], p[2]};
  };
  Camera* cam = Camera::Main(*world);
  ASSERT_NE(cam, nullptr);
  auto bg = cam->backgroundColor().ToBytes();
  ExpectColour(at(2, 2), {bg[0], bg[1], bg[2]}, 2, "background at the top-left corner");
  // The red box, where the camera projects its centre.
  glm::vec3 s = cam->WorldToScreenPoint(world->Find("Box")->transform().position());
  Rgb box = at(static_cast<int>(s.x), h - 1 - static_cast<int>(s.y));
  EXPECT_GT(box.r, 120) << "lit red box at " << s.x << ", " << s.y;
  EXPECT_LT(box.g, box.r / 2);
  EXPECT_LT(box.b, box.r / 2);
  stbi_image_free(img);
  std::filesystem::remove(path);
}

TEST_F(RendererTest, ScreenshotToAnUnwritablePlaceNamesThePath) {
  MakeWorld();
  MakeCamera({0, 0, -5}, kBlack);
  renderer->RequestScreenshot("/nonexistent-folder/shot.png", 1);
  Frames(1);
  EXPECT_NE(renderer->screenshotError().find("/nonexistent-folder/shot.png"), std::string::npos)
      << renderer->screenshotError();
}

}  // namespace
}  // namespace wf
