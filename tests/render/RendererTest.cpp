// The GL renderer, offscreen (SDL_VIDEODRIVER=offscreen), on a desktop core context and on an
// OpenGL ES 3.0 one: sky, lighting, the main light switch, shadows, instancing, programs, and
// screenshots of the demo scene. Skipped only when that kind of context cannot be had.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <unistd.h>

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include "platform/render/Camera.h"
#include "platform/render/GlProgram.h"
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

// The parameter: ask for OpenGL ES 3.0.
class RendererTest : public ::testing::TestWithParam<bool> {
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
    o.gles = GetParam();
    if (!window.Open(o)) GTEST_SKIP() << "no GL context: " << window.error();
    if (window.gles() != GetParam()) GTEST_SKIP() << "no core context here; ES only";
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

int Brightness(Rgb c) { return c.r + c.g + c.b; }

INSTANTIATE_TEST_SUITE_P(Contexts, RendererTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Gles" : "Core"; });

TEST_P(RendererTest, RunsOnTheContextAskedFor) {
  MakeWorld();
  EXPECT_EQ(renderer->gles(), GetParam());
  EXPECT_EQ(std::string(GlProgram::Preamble()).rfind(GetParam() ? "#version 300 es" : "#version 330 core", 0), 0u);
}

TEST_P(RendererTest, BackgroundLitBoxAndMainLightSwitch) {
  MakeWorld();
  MakeCamera({0, 0, -5}, Color::FromBytes(40, 100, 200));
  GameObject* sun = world->CreateObject("Directional Light");
  sun->transform().SetEulerAngles({30, 20, 0});  // shining forward and down onto the camera-facing side
  sun->AddComponent<Light>()->SetColor(kWhite);
  GameObject* box = MakeMesh("box", {0, 0, 0}, Material::Make(Color(1, 0, 0)));
  box->transform().SetEulerAngles({0, 30, 0});
  Frames(2);

  EXPECT_EQ(world->time().frameCount, 2u);
  // The sky: the background colour, deeper overhead and paler towards the horizon.
  Rgb overhead = PixelAt(3, 956), horizon = PixelAt(3, 480);
  EXPECT_GT(overhead.b, overhead.r + 60) << "the sky keeps the background's hue";
  EXPECT_LT(Brightness(overhead), Brightness(horizon) - 30) << "paler towards the horizon";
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

TEST_P(RendererTest, HundredsOfPartsDrawInAFewCalls) {
  MakeWorld();
  MakeCamera({0, 5, -30}, kBlack);
  MaterialRef colours[] = {Material::Make(Color(1, 0, 0)), Material::Make(Color(0, 1, 0)),
                           Material::Make(Color(0, 0, 1))};
  GameObject* first = nullptr;
  for (int i = 0; i < 300; ++i) {
    GameObject* o =
        MakeMesh(i % 4 == 0 ? "sphere" : "box", {(i % 20) - 10.0f, (i / 20) * 1.0f, 0}, colours[i % 3]);
    if (!first) first = o;
  }
  Frames(1);
  EXPECT_EQ(renderer->visibleCount(), 300u);
  EXPECT_EQ(renderer->drawCalls(), 3) << "one instanced call per mesh, one for the sky";
  // What the last frame drew is handed out as handles: one destroyed since reads as none.
  std::vector<Ref<Drawable>> seen = renderer->visible();
  world->Destroy(first);
  Frames(1);
  size_t gone = 0;
  for (const Ref<Drawable>& d : seen) gone += d.IsNone();
  EXPECT_EQ(gone, 1u);

  // With a main light the shadow pass draws each mesh once more, no more.
  world->CreateObject("Directional Light")->AddComponent<Light>();
  Frames(1);
  EXPECT_EQ(renderer->drawCalls(), 5);
}

TEST_P(RendererTest, ABoxCastsASoftShadowOnTheFloor) {
  MakeWorld();
  // Seen from the front and above, under a box floating over the floor.
  Camera* cam = MakeCamera({0, 3, -6}, kBlack);
  cam->transform().SetEulerAngles({26.57f, 0, 0});
  GameObject* sun = world->CreateObject("Directional Light");
  sun->transform().SetEulerAngles({90, 0, 0});  // straight down too
  sun->AddComponent<Light>()->SetColor(kWhite);
  MaterialRef white = Material::Make(kWhite);
  GameObject* floor = MakeMesh("plane", {0, 0, 0}, white);
  floor->transform().SetLocalScale({3, 1, 3});
  GameObject* box = MakeMesh("box", {0, 1.5f, 0}, white);
  Frames(2);
  // The light falls straight down: the shadow is the box's square on the floor.
  glm::vec3 under = cam->WorldToScreenPoint({0.0f, 0, 0.0f});
  Rgb shaded = PixelAt(static_cast<int>(under.x), static_cast<int>(under.y));
  glm::vec3 away = cam->WorldToScreenPoint({3.0f, 0, 3.0f});
  Rgb lit = PixelAt(static_cast<int>(away.x), static_cast<int>(away.y));
  EXPECT_LT(Brightness(shaded), Brightness(lit) - 150) << "the floor under the box is in shadow";
  // The edge is soft: a pixel at the shadow's border sits between shade and light.
  glm::vec3 edge = cam->WorldToScreenPoint({0.5f, 0, 0.0f});
  Rgb border = PixelAt(static_cast<int>(edge.x), static_cast<int>(edge.y));
  EXPECT_GT(Brightness(border), Brightness(shaded) + 20);
  EXPECT_LT(Brightness(border), Brightness(lit) - 20);
  box->SetActive(false);
  Frames(1);
  Rgb open = PixelAt(static_cast<int>(under.x), static_cast<int>(under.y));
  EXPECT_NEAR(Brightness(open), Brightness(lit), 30) << "no box, no shadow";
}

TEST_P(RendererTest, ProgramsKeepUniformsAndReplaceThemselvesWhenBuiltAgain) {
  MakeWorld();
  const char* vs =
      "uniform mat4 uA;\nlayout(location = 0) in vec3 aP;\nvoid main() { gl_Position = uA * vec4(aP, 1.0); }\n";
  const char* fs = "uniform vec3 uC;\nout vec4 o;\nvoid main() { o = vec4(uC, 1.0); }\n";
  GlProgram p;
  std::string error;
  ASSERT_TRUE(p.Build("test", vs, fs, error)) << error;
  unsigned first = p.id();
  int loc = p.Uniform("uC");
  EXPECT_GE(loc, 0);
  EXPECT_EQ(p.Uniform("uC"), loc);
  EXPECT_EQ(p.Uniform("uMissing"), -1);
  ASSERT_TRUE(p.Build("test", vs, fs, error)) << error;
  EXPECT_FALSE(GlProgram::Exists(first)) << "the first program was deleted";
  EXPECT_FALSE(p.Build("broken", vs, "void main() { nope }", error));
  EXPECT_NE(error.find("broken: fragment shader"), std::string::npos) << error;
  EXPECT_EQ(p.id(), 0u) << "a failed build leaves no program behind";
}

TEST_P(RendererTest, DemoSceneScreenshot) {
  assets = std::make_unique<AssetDatabase>(WEBFLING_SOURCE_ASSETS);
  auto errors = assets->LoadAll();
  for (auto& e : errors) ADD_FAILURE() << e;
  MakeWorld(assets.get());
  ASSERT_TRUE(world->LoadSceneNow("demo"));
  // One file per run and context: the two cases (and other checkouts) may run at the same time.
  std::string path = (std::filesystem::temp_directory_path() /
                      (std::string("webfling-render-test-") + std::to_string(::getpid()) +
                       (GetParam() ? "-gles" : "-core") + ".png"))
                         .string();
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
  Rgb sky = at(2, 2);
  EXPECT_NEAR(sky.b - sky.r, bg[2] - bg[0], 40) << "the sky has the background's hue at the top-left corner";
  // The red box, where the camera projects its centre.
  glm::vec3 s = cam->WorldToScreenPoint(world->Find("Box")->transform().position());
  Rgb box = at(static_cast<int>(s.x), h - 1 - static_cast<int>(s.y));
  EXPECT_GT(box.r, 120) << "lit red box at " << s.x << ", " << s.y;
  EXPECT_LT(box.g, box.r / 2);
  EXPECT_LT(box.b, box.r / 2);
  stbi_image_free(img);
  std::filesystem::remove(path);
}

TEST_P(RendererTest, TheWindowShowsTheFrameAsDrawn) {
  MakeWorld();
  MakeCamera({0, 0, -5}, Color::FromBytes(40, 100, 200));
  GameObject* sun = world->CreateObject("Directional Light");
  sun->transform().SetEulerAngles({30, 20, 0});
  sun->AddComponent<Light>()->SetColor(kWhite);
  MakeMesh("sphere", {0.4f, 0.2f, 0}, Material::Make(Color(1, 0.5f, 0)));
  MakeMesh("box", {-0.6f, -0.3f, 1}, Material::Make(Color(0.2f, 0.9f, 0.3f, 0.5f)));
  Frames(1);
  int w = 0, h = 0, ww = 0, wh = 0;
  std::vector<uint8_t> frame = renderer->ReadPixels(w, h);
  std::vector<uint8_t> shown = renderer->ReadWindowPixels(ww, wh);
  ASSERT_EQ(ww, w);
  ASSERT_EQ(wh, h);
  ASSERT_EQ(shown.size(), frame.size());
  // Byte for byte, the top row at the top: no filtering, no flip, no blending into the window.
  size_t differing = 0;
  for (size_t i = 0; i < frame.size(); ++i) differing += (i % 4 != 3 && shown[i] != frame[i]);
  EXPECT_EQ(differing, 0u);
}

TEST_P(RendererTest, ThePauseScreenLeavesTheGamesFrameAlone) {
  MakeWorld();
  MakeCamera({0, 0, -5}, Color::FromBytes(40, 100, 200));
  MakeMesh("box", {0, 0, 0}, Material::Make(Color(1, 0, 0)));
  renderer->PresentPaused("PAUSED", "before the first frame: nothing to show");  // no frame yet: no-op
  Frames(1);
  int w = 0, h = 0;
  std::vector<uint8_t> before = renderer->ReadPixels(w, h);
  for (int i = 0; i < 3; ++i) renderer->PresentPaused("PAUSED", "Press P or click to resume");
  EXPECT_EQ(renderer->ReadPixels(w, h), before) << "the dimmed picture goes to the window only";
  std::vector<uint8_t> shown = renderer->ReadWindowPixels(w, h);
  ASSERT_EQ(shown.size(), before.size());
  const size_t corner = 4 * 4;  // a pixel of sky away from the title
  EXPECT_LT(shown[corner + 2], before[corner + 2]) << "the window shows the frame dimmed";
  Frames(1);
  EXPECT_EQ(world->time().frameCount, 2u) << "frames go on after a pause screen";
}

TEST_P(RendererTest, ScreenshotToAnUnwritablePlaceNamesThePath) {
  MakeWorld();
  MakeCamera({0, 0, -5}, kBlack);
  renderer->RequestScreenshot("/nonexistent-folder/shot.png", 1);
  Frames(1);
  EXPECT_NE(renderer->screenshotError().find("/nonexistent-folder/shot.png"), std::string::npos)
      << renderer->screenshotError();
}

}  // namespace
}  // namespace wf
