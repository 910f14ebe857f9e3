// Materials: shared slots, a renderer's own instance, and reading material assets.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/AssetValue.h"
#include "platform/scene/World.h"

namespace wf {
namespace {

// Checks how a MeshRenderer hands out materials and how Material::Read turns JSON into one. A
// renderer uses the shared material until material() is called, which makes an instance that later
// calls return, until SetSharedMaterial drops it. Read reports through the LoadContext: a rejected
// asset gives a null reference, and the context's errors name the file and the offending part.
TEST(MaterialTest, OwnInstanceLeavesTheSharedMaterialAlone) {
  World world;
  MaterialRef shared = Material::Make(Color(1, 0, 0, 1));
  shared->SetName("Red");
  auto* a = world.CreateObject("a")->AddComponent<MeshRenderer>();
  auto* b = world.CreateObject("b")->AddComponent<MeshRenderer>();
  a->SetSharedMaterial(shared);
  b->SetSharedMaterial(shared);

  // This is a reference rather than a copy, so it may follow the renderer's own slot; it is last
  // read before SetSharedMaterial is called again.
  const MaterialRef& own = a->material();
  EXPECT_NE(own, shared);
  EXPECT_EQ(own->name(), "Red (Instance)");
  EXPECT_EQ(a->material(), own) << "asked again, the same instance";
  own->SetColor(Color(0, 1, 0, 0));
  EXPECT_EQ(shared->color(), Color(1, 0, 0, 1));
  EXPECT_EQ(b->sharedMaterial()->color(), Color(1, 0, 0, 1));

  // Writing the shared material reaches every renderer that shares it.
  shared->SetColor(Color(0, 0, 1, 1));
  EXPECT_EQ(b->sharedMaterial()->color(), Color(0, 0, 1, 1));
  EXPECT_EQ(own->color(), Color(0, 1, 0, 0));

  // Sharing again drops the instance: the next material() copies the new shared one.
  a->SetSharedMaterial(shared);
  EXPECT_NE(a->material(), shared);
  // The dropped instance was green, so blue proves that a new copy was made.
  EXPECT_EQ(a->material()->color(), Color(0, 0, 1, 1));

  MaterialRef copy = Material::Instantiate(*shared);
  copy->SetColor(kBlack);
  EXPECT_EQ(shared->color(), Color(0, 0, 1, 1));
  EXPECT_TRUE(Material(Color(1, 1, 1, 0.5f)).transparent());
}

TEST(MaterialTest, ReadsAssetsAndNamesWhatIsWrong) {
  struct Case {
    const char* json;
    bool ok;
    const char* errorHas;
  };
  const Case cases[] = {
      {R"({"color": [255, 0, 0, 128], "lit": false})", true, ""},
      {R"({"color": "#00FF00"})", true, ""},
      {R"({"colour": [1, 2, 3]})", false, "colour"},
      {R"({"color": "red"})", false, "color"},
      {R"([1, 2])", false, "material"},
      {R"({"surface": "tiles"})", true, ""},
      {R"({"surface": "marble"})", false, "surface"},
      {R"({"surface": 3})", false, "\"tiles\""},
  };
  for (const Case& c : cases) {
    nlohmann::ordered_json j = nlohmann::ordered_json::parse(c.json);
    // A fresh context for each case keeps errors()[0] from being left over from an earlier row.
    LoadContext ctx(nullptr, "materials.json");
    ctx.objectPath = "Test";
    MaterialRef m = Material::Read(AssetValue(&j), ctx);
    EXPECT_EQ(m != nullptr, c.ok) << c.json;
    if (!c.ok) {
      // ASSERT rather than EXPECT, because the next lines index errors()[0], which must not happen
      // on an empty list.
      ASSERT_FALSE(ctx.errors().empty()) << c.json;
      EXPECT_NE(ctx.errors()[0].find("materials.json"), std::string::npos) << ctx.errors()[0];
      EXPECT_NE(ctx.errors()[0].find(c.errorHas), std::string::npos) << ctx.errors()[0];
    }
  }
  nlohmann::ordered_json j = nlohmann::ordered_json::parse(R"({"color": [255, 0, 0, 128], "lit": false})");
  LoadContext ctx(nullptr, "materials.json");
  MaterialRef m = Material::Read(AssetValue(&j), ctx);
  EXPECT_FALSE(m->lit());
  // Array channels run from 0 to 255 and are scaled to 0 to 1, so alpha 128 becomes about 0.502.
  EXPECT_NEAR(m->color().a, 128 / 255.0f, 1e-6f);
  // Leaving out "surface" is valid and gives None, whereas an unknown name is an error in the
  // cases above.
  EXPECT_EQ(m->surface(), Surface::None);
  j = nlohmann::ordered_json::parse(R"({"surface": "face"})");
  EXPECT_EQ(Material::Read(AssetValue(&j), ctx)->surface(), Surface::Face);
}

}  // namespace
}  // namespace wf
