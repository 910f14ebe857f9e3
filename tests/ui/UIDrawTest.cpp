// Drawing the UI: what each graphic hands the painter (shapes, text placement, alpha groups,
// order), and the ImGui path end to end on a headless ImGui context.
#include <gtest/gtest.h>

#include <imgui.h>

#include "UITestScene.h"
#include "platform/ui/UIAlphaGroup.h"
#include "platform/ui/UIFont.h"
#include "platform/ui/UIPainter.h"
#include "platform/ui/UIText.h"

namespace wf {
namespace {

using test::UIScene;

// Records every call; text is measured as half the pixel size per byte.
struct RecordingPainter : UIPainter {
  struct Op {
    std::string kind;  // "fill", "stroke", "text"
    std::vector<glm::vec2> points;
    Color color;
    float size = 0;  // stroke thickness or text pixel size
    std::string text;
    float angle = 0;
  };
  std::vector<Op> ops;
  void FillConvex(const std::vector<glm::vec2>& p, Color c) override { ops.push_back({"fill", p, c, 0, {}, 0}); }
  void StrokeClosed(const std::vector<glm::vec2>& p, float t, Color c) override {
    ops.push_back({"stroke", p, c, t, {}, 0});
  }
  glm::vec2 MeasureText(std::string_view line, float px) override {
    return {0.5f * px * static_cast<float>(line.size()), px};
  }
  void Text(std::string_view line, glm::vec2 topLeft, float px, float angle, Color c) override {
    ops.push_back({"text", {topLeft}, c, px, std::string(line), angle});
  }
};

UIBox Bounds(const std::vector<glm::vec2>& pts) {
  UIBox b{pts[0], pts[0]};
  for (auto& p : pts) {
    b.min = glm::min(b.min, p);
    b.max = glm::max(b.max, p);
  }
  return b;
}

void ExpectBox(const UIBox& b, glm::vec2 min, glm::vec2 max, const std::string& what, float tolerance = 0.01f) {
  EXPECT_NEAR(b.min.x, min.x, tolerance) << what;
  EXPECT_NEAR(b.min.y, min.y, tolerance) << what;
  EXPECT_NEAR(b.max.x, max.x, tolerance) << what;
  EXPECT_NEAR(b.max.y, max.y, tolerance) << what;
}

TEST(UIDraw, ShapesFillTheirRectangleInScreenPixels) {
  UIScene s;
  auto shape = [&](const char* name, UIShape sh) {
    GameObject* o = s.Image(s.canvas, name, {0, 0}, {200, 100});  // 100 × 50 px at the centre
    auto* img = o->GetComponent<UIImage>();
    img->SetShape(sh);
    img->SetRingThickness(20);
    img->SetCornerRadius(30);
  };
  shape("solid", UIShape::Solid);
  shape("rounded", UIShape::RoundedRect);
  shape("circle", UIShape::Circle);
  shape("ring", UIShape::Ring);
  RecordingPainter p;
  s.ui.Draw(p);
  ASSERT_EQ(p.ops.size(), 4u);
  EXPECT_EQ(p.ops[0].points.size(), 4u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(p.ops[i].kind, "fill");
    ExpectBox(Bounds(p.ops[i].points), {220, 455}, {320, 505}, p.ops[i].kind);
  }
  // The ring's outline runs along the middle of its 20-unit (10 px) line.
  EXPECT_EQ(p.ops[3].kind, "stroke");
  EXPECT_NEAR(p.ops[3].size, 10, 1e-4f);
  ExpectBox(Bounds(p.ops[3].points), {225, 460}, {315, 500}, "ring");
  // Rounded corners cut the corner point off.
  for (auto& pt : p.ops[1].points) EXPECT_GT(glm::distance(pt, glm::vec2(220, 455)), 4.0f);
}

TEST(UIDraw, AlphaGroupsMultiplyAndHideTheirSubtree) {
  UIScene s;
  GameObject* outer = s.Element(s.canvas, "outer", {0, 0}, {10, 10});
  outer->AddComponent<UIAlphaGroup>()->SetAlpha(0.5f);
  GameObject* inner = s.Element(outer, "inner", {0, 0}, {10, 10});
  inner->AddComponent<UIAlphaGroup>()->SetAlpha(0.5f);
  GameObject* img = s.Image(inner, "img", {0, 0}, {10, 10});
  img->GetComponent<UIImage>()->SetColor({1, 0, 0, 0.8f});
  s.Image(s.canvas, "after", {0, 0}, {10, 10});

  RecordingPainter p;
  s.ui.Draw(p);
  ASSERT_EQ(p.ops.size(), 2u);
  EXPECT_NEAR(p.ops[0].color.a, 0.2f, 1e-6f);
  EXPECT_EQ(p.ops[0].color.r, 1.0f);
  EXPECT_EQ(p.ops[1].color.a, 1.0f);  // drawn after (on top of) the earlier sibling's subtree

  outer->GetComponent<UIAlphaGroup>()->SetAlpha(0);
  p.ops.clear();
  s.ui.Draw(p);
  EXPECT_EQ(p.ops.size(), 1u);
}

TEST(UIDraw, TextIsPlacedByItsAlignmentLineByLine) {
  struct Case {
    TextAlignment align;
    glm::vec2 firstLine, secondLine;  // top-left corners in pixels
  } cases[] = {
      // Rect: 400 × 200 units = 200 × 100 px centred at (270, 480): x 170..370, y 430..530.
      // Font 40 units = 20 px; "ab" is 20 px wide, "abcd" 40 px; the block is 40 px tall.
      {TextAlignment::UpperLeft, {170, 530}, {170, 510}},
      {TextAlignment::MiddleCenter, {260, 500}, {250, 480}},
      {TextAlignment::LowerRight, {350, 470}, {330, 450}},
  };
  for (auto& c : cases) {
    UIScene s;
    GameObject* o = s.Element(s.canvas, "label", {0, 0}, {400, 200});
    auto* t = o->AddComponent<UIText>();
    t->SetText("ab\nabcd");
    t->SetFontSize(40);
    t->SetAlignment(c.align);
    RecordingPainter p;
    s.ui.Draw(p);
    ASSERT_EQ(p.ops.size(), 2u);
    EXPECT_EQ(p.ops[0].text, "ab");
    EXPECT_FLOAT_EQ(p.ops[0].size, 20);
    EXPECT_NEAR(glm::distance(p.ops[0].points[0], c.firstLine), 0, 1e-3f) << int(c.align);
    EXPECT_NEAR(glm::distance(p.ops[1].points[0], c.secondLine), 0, 1e-3f) << int(c.align);
  }
}

// The real drawing path: an ImGui context with the DejaVu font, no window and no GL.
class ImGuiOverlay : public ::testing::Test {
 protected:
  void SetUp() override {
    ImGui::CreateContext();
    fontLoaded = UIFont::LoadDefault(32);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // no imgui.ini in the working folder
    io.DisplaySize = ImVec2(540, 960);
    io.DeltaTime = 1 / 60.f;
    unsigned char* pixels;
    int w, h;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    ImGui::NewFrame();
  }
  void TearDown() override {
    ImGui::EndFrame();
    ImGui::DestroyContext();
  }
  // Bounds (ImGui coordinates, y down) of the foreground vertices of one colour.
  static UIBox VerticesOf(ImU32 col, int& count) {
    ImDrawList* list = ImGui::GetForegroundDrawList();
    UIBox b{glm::vec2(1e9f), glm::vec2(-1e9f)};
    count = 0;
    for (auto& v : list->VtxBuffer)
      if (v.col == col) {
        b.min = glm::min(b.min, glm::vec2(v.pos.x, v.pos.y));
        b.max = glm::max(b.max, glm::vec2(v.pos.x, v.pos.y));
        ++count;
      }
    return b;
  }
  bool fontLoaded = false;
};

TEST_F(ImGuiOverlay, DrawsShapesAndTextWithTheScreenFlippedToImGuiCoordinates) {
  EXPECT_TRUE(fontLoaded) << "DejaVu Sans not found at " << UIFont::DefaultPath();
  UIScene s;
  // 200 × 100 units in the bottom-left corner: pixels x 0..100, y 0..50 from the bottom.
  GameObject* o = s.Image(s.canvas, "corner", {0, 0}, {200, 100});
  auto* r = o->GetComponent<UIRect>();
  r->SetAnchorMin({0, 0});
  r->SetAnchorMax({0, 0});
  r->SetPivot({0, 0});
  o->GetComponent<UIImage>()->SetColor({0, 1, 0, 1});
  GameObject* label = s.Element(s.canvas, "label", {0, 600}, {800, 200});
  auto* t = label->AddComponent<UIText>();
  t->SetText("Stage 12");
  t->SetColor({1, 0, 0, 1});
  t->SetFontSize(80);

  s.ui.DrawOverlay();
  int n = 0;
  // Anti-aliased fills put their opaque edge half a pixel inside, and a clear fringe outside.
  UIBox shape = VerticesOf(IM_COL32(0, 255, 0, 255), n);
  EXPECT_GE(n, 4);
  ExpectBox(shape, {0, 910}, {100, 960}, "shape", 0.51f);
  UIBox text = VerticesOf(IM_COL32(255, 0, 0, 255), n);
  EXPECT_GT(n, 8 * 4 - 8);  // about four vertices per visible glyph
  // Centred on x = 270; the 40 px line's box sits 300 px above the centre (y 160..200 down).
  EXPECT_NEAR((text.min.x + text.max.x) / 2, 270, 3);
  EXPECT_GE(text.min.y, 160 - 1);
  EXPECT_LE(text.max.y, 200 + 1);
}

TEST(UIDraw, OverlayWithoutAnImGuiContextIsSkipped) {
  UIScene s;
  s.Image(s.canvas, "img", {0, 0}, {10, 10});
  ASSERT_EQ(ImGui::GetCurrentContext(), nullptr);
  s.ui.DrawOverlay();  // headless: nothing to draw into, nothing breaks
  EXPECT_EQ(s.Hit({0, 0}), "img");
}

}  // namespace
}  // namespace wf
