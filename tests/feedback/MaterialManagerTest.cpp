// MaterialManager and MaterialController: the colour scheme by "Change_Background": palette or
// own materials, palette or stage background, light forced on or left to the stage.
#include <gtest/gtest.h>

#include "feedback/MaterialController.h"
#include "feedback/MaterialManager.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "web/InGameManager.h"
#include "web/WebRigFixture.h"

namespace wf {
namespace {

// Builds a small rig from JSON prefabs and checks what the colour manager does to an object, the
// camera and the light. SetUp writes the palette and prefabs first and calls Load last, so the
// asset database can find them. Colours() makes the manager's rig and refills manager, camera and
// sun, so these pointers are null until it runs and refer to the latest rig afterwards.
class MaterialManagerTest : public test::WebRigTest {
 protected:
  void SetUp() override {
    WebRigTest::SetUp();
    Write("materials.json", R"({
      "Main": {"color": [10, 20, 30, 255]}, "Sub1": {"color": [200, 0, 0, 255]},
      "Own": {"color": [0, 200, 0, 255]}
    })");
    // The palette list holds Main, then Sub1. mainColor resolves to the first and subColor1 to the
    // second, while subColor7 lies past the end.
    Write("prefabs/Colours.json", R"({
      "name": "Colours",
      "components": [{"type": "MaterialManager", "_camera": "Main Camera", "_mainLight": "Sun",
                      "_materialList": [{"list": ["Main", "Sub1"]}]}],
      "children": [
        {"name": "Main Camera", "components": [{"type": "Camera", "backgroundColor": [1, 2, 3, 255]}]},
        {"name": "Sun", "components": [{"type": "Light"}]}
      ]
    })");
    // The crate starts with Own and asks for subColor1, so its final material shows whether the
    // palette replaced it.
    Write("prefabs/Crate.json", R"({
      "components": [{"type": "MeshFilter", "mesh": "box"}, {"type": "MeshRenderer", "materials": ["Own"]},
                     {"type": "MaterialController", "_renderer": "", "_materialType": "subColor1"}]
    })");
    Load();
  }

  GameObject* Colours() {
    GameObject* c = Make("Colours");
    manager = Find<MaterialManager>(c);
    camera = Find<Camera>(c, "Main Camera");
    sun = &Find<Light>(c, "Sun")->gameObject();
    return c;
  }

  MaterialManager* manager = nullptr;
  Camera* camera = nullptr;
  GameObject* sun = nullptr;
};

TEST_F(MaterialManagerTest, TheFlagPicksMaterialsBackgroundAndLight) {
  // Flag 0 uses the palette for everything, 1 leaves everything to the object and the stage, and 2
  // mixes them: own material, but palette background and light forced on.
  struct Case {
    int flag;
    const char* crate;     // material the marked object ends with
    Color background;      // after a stage asks for (100, 150, 200)
    bool lightOffStaysOn;  // SetEnableMainLight(false) leaves the light on
  } cases[] = {
      {0, "Sub1", Color::FromBytes(10, 20, 30), true},
      {1, "Own", Color::FromBytes(100, 150, 200, 255), false},
      {2, "Own", Color::FromBytes(10, 20, 30), true},
  };
  for (auto& c : cases) {
    // Stored before the rig is made, so the new manager starts under this case's flag.
    store.SetInt("Change_Background", c.flag);
    GameObject* colours = Colours();
    GameObject* crate = Make("Crate");
    Frames(1);  // the controller applies its colour before its first frame
    // Compares pointers: the renderer must hold the database's own material, not an equal copy.
    EXPECT_EQ(Find<MeshRenderer>(crate)->sharedMaterial().get(), db->Find<Material>(c.crate).get()) << c.flag;

    manager->SetBackGroundColor({100, 150, 200, 255});
    // For flags 0 and 2 the expected (10, 20, 30) is Main's colour. It is neither the prefab's (1,
    // 2, 3) nor the stage's request.
    EXPECT_EQ(camera->backgroundColor(), c.background) << c.flag;
    manager->SetEnableMainLight(false);
    EXPECT_EQ(sun->activeSelf(), c.lightOffStaysOn) << c.flag;
    manager->SetEnableMainLight(true);
    EXPECT_TRUE(sun->activeSelf()) << c.flag;

    // Both objects must be gone before the next case, because a manager that meets an earlier one
    // removes itself.
    world->Destroy(colours);
    world->Destroy(crate);
    Frames(1);
  }
}

TEST_F(MaterialManagerTest, AnEntryMissingFromThePaletteKeepsTheObjectsOwn) {
  Colours();
  auto own = std::const_pointer_cast<Material>(db->Find<Material>("Own"));
  EXPECT_EQ(manager->ResetMaterial(own, MaterialType::subColor7), own);
  EXPECT_EQ(manager->ResetMaterial(own, MaterialType::mainColor).get(), db->Find<Material>("Main").get());
}

TEST_F(MaterialManagerTest, TheControllerInitialisesItFirstThing) {
  Write("prefabs/Game.json", R"({
    "components": [{"type": "InGameManager"}],
    "children": [{"name": "Colours", "components": [{"type": "MaterialManager", "_inGameManager": ""}]}]
  })");
  // Loads again because Game.json was written after SetUp had already loaded the assets.
  Load();
  GameObject* game = Make("Game");
  auto* colours = Find<MaterialManager>(game, "Colours");
  ASSERT_TRUE(colours);
  // Making the prefab alone must not initialise the manager; the call to InGameManager below does
  // it without a frame in between.
  EXPECT_FALSE(colours->isInitialize());
  Find<InGameManager>(game)->Initialize();
  EXPECT_TRUE(colours->isInitialize());
}

TEST_F(MaterialManagerTest, ASecondManagerRemovesItself) {
  Colours();
  MaterialManager* first = manager;
  // A Ref turns false when its object is destroyed, so it can still be tested after the frame.
  Ref<GameObject> second(Make("Colours"));
  Frames(1);
  EXPECT_FALSE(second);
  EXPECT_EQ(MaterialManager::instance(), first);
}

}  // namespace
}  // namespace wf
