// HandSkinManager: the stored skin is applied, a chosen one is stored, a skin id off the list
// falls back to the first, and the rope's start point moves onto the new left hand.
#include <gtest/gtest.h>

#include "platform/render/Material.h"
#include "web/Hand.h"
#include "web/HandSkin.h"
#include "web/HandSkinManager.h"
#include "web/InGameManager.h"
#include "web/WebRigFixture.h"

namespace wf {
namespace {

// Builds a hand rig with three skins, A, B and C, from JSON written afresh for each test. A skin
// change comes from UpdateHandSkin or from the controller's Initialize, and its effect is read
// from the models the Hand holds, the "HandSkin" key in the store and the place of the rope's
// start point.
class HandSkinManagerTest : public test::WebRigTest {
 protected:
  void SetUp() override {
    WebRigTest::SetUp();
    Write("materials.json", R"({"WebA": {"color": [255, 255, 255, 255]}, "WebB": {"color": [255, 0, 0, 255]},
                                "WebC": {"color": [0, 0, 255, 255]}})");
    // Writes six prefabs, SkinAL to SkinCR. The left and right ones of a skin are alike; the
    // marker child, such as "skinA" under palm, is what tells one skin's model from another's.
    for (std::string skin : {"A", "B", "C"})
      for (std::string side : {"L", "R"})
        Write("prefabs/Skin" + skin + side + ".json", R"({
          "components": [{"type": "HandSkin", "_webStartPos": "palm/web"}],
          "children": [{"name": "palm", "transform": {"position": [0, 0.1, 0.2]},
                        "children": [{"name": "web", "transform": {"position": [0, 0, 0.1]}},
                                     {"name": "skin)" + skin +
                                                          R"("}]}]
        })");
    // RopeStart hangs under the left model itself, so destroying that model without moving the
    // point first would take the rope's start with it. Its offset from the model, (0, 0.1, 0.3),
    // equals that of palm plus web in the skins: (0, 0.1, 0.2) + (0, 0, 0.1).
    Write("prefabs/Rig.json", R"({
      "name": "Rig",
      "components": [
        {"type": "Hand", "_leftHand": "arm/L", "_rightHand": "arm/R"},
        {"type": "HandSkinManager", "_hand": "", "_webLineStartPos": "arm/L/RopeStart",
         "_listHandSkinData": [
           {"name": "A", "leftHand": "SkinAL", "rightHand": "SkinAR", "webMaterial": "WebA"},
           {"name": "B", "leftHand": "SkinBL", "rightHand": "SkinBR", "webMaterial": "WebB"},
           {"name": "C", "leftHand": "SkinCL", "rightHand": "SkinCR", "webMaterial": "WebC"}
         ]}
      ],
      "children": [{"name": "arm", "transform": {"position": [0, 1, 0]}, "children": [
        {"prefab": "SkinAL", "name": "L", "transform": {"position": [-0.3, 0, 0.5]},
         "children": [{"name": "RopeStart", "transform": {"position": [0, 0.1, 0.3]}}]},
        {"prefab": "SkinAR", "name": "R", "transform": {"position": [0.3, 0, 0.5]}}
      ]}]
    })");
    Load();
    rig = Make("Rig");
    manager = Find<HandSkinManager>(rig);
    hand = Find<Hand>(rig);
    start = rig->transform().Find("arm/L/RopeStart");
    ASSERT_TRUE(manager && hand && start);
  }

  // Which skin a live model was made from (its marker child's name).
  static std::string SkinOf(HandSkin* model) {
    if (!model) return "none";
    // rfind at position 0 is a starts-with test and substr(4) drops "skin", so a child named skinB
    // gives "B". The model must have a palm child, as the result of Find is used unchecked.
    for (Transform* c : model->transform().Find("palm")->children())
      if (c->gameObject().name().rfind("skin", 0) == 0) return c->gameObject().name().substr(4);
    return "?";
  }

  GameObject* rig = nullptr;
  HandSkinManager* manager = nullptr;
  Hand* hand = nullptr;
  Transform* start = nullptr;
};

TEST_F(HandSkinManagerTest, SkinIdsPickStoreOrFallBack) {
  struct Case {
    int stored;  // -1: unset
    int chosen;  // the argument
    std::string skin;
    int storedAfter;  // -1: unset
  } cases[] = {
      {-1, -1, "A", -1},  // nothing stored: the first skin, nothing written
      {2, -1, "C", 2},    // the stored skin
      {7, -1, "A", 7},    // a stored skin off the list falls back, the value stays
      {0, 1, "B", 1},     // a chosen skin is stored
      {1, 5, "A", 1},     // a chosen id off the list is not stored
  };
  // One rig serves all the cases, so each starts with the models the previous one left; just the
  // store is set anew. The last case shows that an id off the list does not fall back to the
  // stored skin: with 1 (B) stored and 5 asked for, both hands get A.
  for (auto& c : cases) {
    if (c.stored < 0)
      store.DeleteKey("HandSkin");
    else
      store.SetInt("HandSkin", c.stored);
    manager->UpdateHandSkin(c.chosen);
    EXPECT_EQ(SkinOf(hand->leftHand()), c.skin) << c.stored << " " << c.chosen;
    EXPECT_EQ(SkinOf(hand->rightHand()), c.skin) << c.stored << " " << c.chosen;
    if (c.storedAfter < 0)
      EXPECT_FALSE(store.HasKey("HandSkin"));
    else
      EXPECT_EQ(store.GetInt("HandSkin", -1), c.storedAfter);
  }
}

TEST_F(HandSkinManagerTest, TheRopeStartRidesTheNewLeftHandWhereItWas) {
  const glm::vec3 where = start->position();
  HandSkin* oldLeft = hand->leftHand();
  manager->UpdateHandSkin(1);
  Frames(1);  // the old model is destroyed: the start point must have left it
  // The new model is named hand_L where the old one was L. Comparing pointers shows that the
  // original start point was moved and not replaced by a copy, and a failure here ends the test
  // before start is used again.
  ASSERT_TRUE(start == rig->transform().Find("arm/hand_L/palm/web/RopeStart"))
      << "under the new model's web point";
  EXPECT_NE(hand->leftHand(), oldLeft);
  EXPECT_EQ(start->parent(), hand->leftHand()->GetWebStartPos());
  EXPECT_NEAR(glm::distance(start->position(), where), 0, 1e-5f) << "keeps its world position";
}

TEST_F(HandSkinManagerTest, TheControllersInitialisationAppliesTheStoredSkinAndItsWeb) {
  Write("prefabs/Game.json", R"({
    "name": "Game",
    "components": [{"type": "InGameManager", "_hand": "Rig", "_webRope": "rope"}],
    "children": [
      {"name": "rope", "components": [{"type": "RopeRenderer", "materials": ["WebA"]}]},
      {"name": "Rig", "components": [
        {"type": "Hand", "_leftHand": "Rig/L", "_rightHand": "Rig/R"},
        {"type": "HandSkinManager", "_inGameManager": "", "_hand": "Rig", "_webLineStartPos": "Rig/start",
         "_listHandSkinData": [
           {"name": "A", "leftHand": "SkinAL", "rightHand": "SkinAR", "webMaterial": "WebA"},
           {"name": "B", "leftHand": "SkinBL", "rightHand": "SkinBR", "webMaterial": "WebB"}
         ]}],
       "children": [{"prefab": "SkinAL", "name": "L"}, {"prefab": "SkinAR", "name": "R"}, {"name": "start"}]}
    ]
  })");
  // A second Load, because Game.json was written after the one in SetUp. The test works on this
  // tree and not on the fixture's rig, manager or hand.
  Load();
  store.SetInt("HandSkin", 1);
  GameObject* game = Make("Game");
  auto* igm = Find<InGameManager>(game);
  auto* skinHand = Find<Hand>(game, "Rig");
  ASSERT_TRUE(igm && skinHand);
  EXPECT_EQ(SkinOf(skinHand->leftHand()), "A") << "nothing applied before the controller initialises";
  igm->Initialize();
  EXPECT_EQ(SkinOf(skinHand->leftHand()), "B");
  EXPECT_EQ(SkinOf(skinHand->rightHand()), "B");
  // Compared as pointers: the material for missed shots is the asset itself. The rope's colour is
  // kept apart from its material, so it can read opaque red while the material's alpha is 0.
  EXPECT_EQ(igm->WebRopeMaterial2().get(), db->Find<Material>("WebB").get()) << "missed shots use the skin's web";
  EXPECT_EQ(igm->WebRopeColor(), (std::array<uint8_t, 4>{255, 0, 0, 255})) << "the rope shows the skin's colour";
  EXPECT_EQ(igm->WebRopeMaterial()->color().a, 0.0f) << "hidden until the next catch";
}

TEST_F(HandSkinManagerTest, AnEmptyListIsReportedAndChangesNothing) {
  Write("prefabs/Bare.json", R"({"components": [{"type": "Hand"}, {"type": "HandSkinManager", "_hand": ""}]})");
  Load();
  GameObject* bare = Make("Bare");
  Log::SetEchoToStderr(false);
  // Errors are compared with a count taken just before the call, so earlier ones do not matter;
  // the reset at the end drops the expected one.
  const int errors = Log::ErrorCount();
  Find<HandSkinManager>(bare)->UpdateHandSkin(1);
  EXPECT_EQ(Log::ErrorCount(), errors + 1);
  EXPECT_FALSE(store.HasKey("HandSkin"));
  Log::ResetCounts();
}

}  // namespace
}  // namespace wf
