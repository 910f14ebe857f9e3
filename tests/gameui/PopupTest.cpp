// Popups on the game's scene: the open-UI count each popup holds through any order of shows,
// hides and disables; play touches blocked while a popup is open and free again after it
// closed; the skin popup's three ways to close; the skin chosen there, applied at once and
// still chosen after a restart; a stored skin off the list.
#include <gtest/gtest.h>

#include "bodies/Human.h"
#include "bodies/HumanChild.h"
#include "gameui/GameSceneFixture.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/UIImage.h"
#include "ui/PopupSkin.h"
#include "ui/SkinIcon.h"
#include "web/HandSkin.h"

namespace wf::test {
namespace {

const char* const SKIN_BUTTON = "SkinPopupUI/ButtonSkin";
const char* const POPUP = "SkinPopupUI/PopupSkin";

class PopupScene : public GameSceneFixture {
 protected:
  PopupSkin* Popup() const { return Get<PopupSkin>(POPUP); }
  // The material the left hand's palm is drawn with: which skin is on the hand.
  std::string LeftPalmMaterial() const {
    std::vector<HandSkin*> hands;
    world->FindComponents(hands);
    for (HandSkin* h : hands) {
      if (h->gameObject().name() != "hand_L") continue;
      Transform* palm = h->transform().Find("pose/palm/palmMesh");
      auto* r = palm ? palm->gameObject().GetComponent<MeshRenderer>() : nullptr;
      if (r && r->sharedMaterial()) return r->sharedMaterial()->name();
    }
    return "";
  }
  int MarkedIcon() const {
    int i = 0, marked = -1;
    for (SkinIcon* icon : Popup()->Icons()) {
      if (icon->IsSelected()) marked = i;
      ++i;
    }
    return marked;
  }
  glm::vec2 EnemyBody() const {
    std::vector<Human*> humans;
    world->FindComponents(humans);
    for (Human* h : humans)
      if (!h->IsBroken())
        if (HumanChild* body = h->GetParts(HumanParts::body)) {
          glm::vec3 s = Camera::Main(*world)->WorldToScreenPoint(body->transform().position());
          return {s.x, s.y};
        }
    ADD_FAILURE() << "no live enemy";
    return {270, 480};
  }
};

TEST_F(PopupScene, EachPopupHoldsOneCountWhateverTheOrderOfShowsAndHides) {
  // Steps: S show, H hide, D disable, E enable, w a few frames (a pop-out half done), W settle.
  struct Case {
    const char* steps;
    int count, afterSettle;
    bool open;
  } cases[] = {
      {"SW", 1, 1, true},      {"SWHw", 1, 0, false},  // the count goes at the end of the pop-out
      {"SWHwS", 1, 1, true},                           // shown again during the pop-out
      {"SWHwHw", 1, 0, false},                         // a fresh pop-out: still exactly one drop
      {"SWSW", 1, 1, true},                            // shown twice: one count
      {"SWD", 0, 0, false},                            // disabling an open popup gives its count back
      {"SWDESW", 1, 1, true},  {"HW", 0, 0, false},    // never opened: nothing to give back
      {"SHWHW", 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.steps);
    Restart();
    PopupSkin* popup = Popup();
    ASSERT_NE(popup, nullptr);
    for (const char* s = c.steps; *s; ++s) {
      switch (*s) {
        case 'S':
          popup->ShowPopup();
          break;
        case 'H':
          popup->HidePopup();
          break;
        case 'D':
          popup->gameObject().SetActive(false);
          break;
        case 'E':
          popup->gameObject().SetActive(true);
          break;
        case 'w':
          Frames(4);
          break;
        case 'W':
          Seconds(0.4f);
          break;
      }
    }
    EXPECT_EQ(ShowUINum(), c.count);
    Seconds(0.4f);
    EXPECT_EQ(ShowUINum(), c.afterSettle);
    EXPECT_EQ(popup->IsShowPopup(), c.open);
  }
}

TEST_F(PopupScene, PlayTouchesAreBlockedWhileOpenAndFreeAgainOnceClosed) {
  glm::vec2 body = EnemyBody();
  input->Feed({PointerAction::Down, body.x, body.y});
  Frames(1);
  ASSERT_TRUE(igm->IsCatch());
  Popup()->ShowPopup();
  Frames(1);
  EXPECT_FALSE(igm->IsCatch()) << "opening a popup lets go of the held body in the same frame";
  Seconds(0.5f);  // the finger stays down: no new catch while the popup is open
  EXPECT_FALSE(igm->IsCatch());
  Popup()->HidePopup();
  Frames(5);
  EXPECT_FALSE(igm->IsCatch()) << "still closing";
  Seconds(0.3f);
  EXPECT_EQ(ShowUINum(), 0);
  input->Feed({PointerAction::Up, body.x, body.y});
  Frames(2);
  body = EnemyBody();
  input->Feed({PointerAction::Down, body.x, body.y});
  Frames(1);
  EXPECT_TRUE(igm->IsCatch()) << "after a close, touches play again";
  input->Feed({PointerAction::Up, body.x, body.y});
  Frames(2);
}

TEST_F(PopupScene, TheSkinButtonTheCloseButtonAndTheBackdropEachCloseIt) {
  struct Case {
    const char* closer;
    glm::vec2 point;  // when closer is empty
  } cases[] = {{SKIN_BUTTON, {}}, {"SkinPopupUI/PopupSkin/Window/Close", {}}, {"", {12, 12}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(*c.closer ? c.closer : "backdrop");
    Restart();
    Tap(SKIN_BUTTON);
    ASSERT_TRUE(Popup()->IsShowPopup());
    EXPECT_EQ(ShowUINum(), 1);
    if (*c.closer)
      Tap(c.closer);
    else
      Tap(c.point);
    EXPECT_FALSE(Popup()->IsShowPopup());
    EXPECT_EQ(ShowUINum(), 0);
    EXPECT_NEAR(Popup()->transform().localScale().x, 0.0f, 1e-4);
    EXPECT_TRUE(Popup()->gameObject().activeSelf()) << "closed popups stay active at scale 0";
    Tap(SKIN_BUTTON);
    EXPECT_TRUE(Popup()->IsShowPopup()) << "and open again";
  }
}

TEST_F(PopupScene, TheChosenSkinIsAppliedAtOnceAndStillChosenAfterARestart) {
  const std::string classic = LeftPalmMaterial();
  ASSERT_FALSE(classic.empty());
  Tap(SKIN_BUTTON);
  ASSERT_EQ(Popup()->Icons().size(), 4u);
  EXPECT_EQ(MarkedIcon(), 0);
  Tap("SkinPopupUI/PopupSkin/Window/Container/Skin2/Frame");
  EXPECT_EQ(store.GetInt("HandSkin", -1), 2);
  EXPECT_EQ(LeftPalmMaterial(), "HandBlack") << "the third skin is on the hand at once";
  EXPECT_EQ(MarkedIcon(), 2);
  EXPECT_TRUE(Popup()->IsShowPopup()) << "choosing does not close the popup";

  Restart();
  EXPECT_EQ(LeftPalmMaterial(), "HandBlack");
  EXPECT_EQ(MarkedIcon(), 2);
}

TEST_F(PopupScene, AStoredSkinOffTheListFallsBackToTheFirstAndTheListStaysUsable) {
  const std::string classic = LeftPalmMaterial();
  store.SetInt("HandSkin", 9);
  BeginLog();
  Restart();
  std::string log = EndLog();
  EXPECT_NE(log.find("HandSkin 9 is not in the list of 4 skins: skin 0 is used"), std::string::npos) << log;
  EXPECT_EQ(LeftPalmMaterial(), classic);
  EXPECT_EQ(MarkedIcon(), 0);
  Tap(SKIN_BUTTON);
  Tap("SkinPopupUI/PopupSkin/Window/Container/Skin1/Frame");
  EXPECT_EQ(store.GetInt("HandSkin", -1), 1);
  EXPECT_EQ(MarkedIcon(), 1);
}

TEST_F(PopupScene, EveryIconAsksForAPictureOfItsSkinsHand) {
  auto* pictures = world->GetSystem<TemplatePictures>();
  ASSERT_NE(pictures, nullptr);
  std::vector<std::string> names;
  for (SkinIcon* icon : Popup()->Icons()) {
    ASSERT_NE(icon->image(), nullptr);
    ASSERT_NE(icon->image()->texture(), nullptr);
    names.push_back(icon->image()->texture()->name);
    EXPECT_EQ(icon->image()->texture()->id, 0u) << "nothing is drawn headless";
  }
  EXPECT_EQ(names, (std::vector<std::string>{"handLClassic", "handLCrimson", "handLShadow", "handLGold"}));
}

}  // namespace
}  // namespace wf::test
