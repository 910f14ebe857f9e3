// CustomButton through the pointer: what each press and release delivers, enabled or not, on
// the button or off it; the bounce of a press and a release; no selection while disabled.
#include <gtest/gtest.h>

#include "platform/tween/TweenScheduler.h"
#include "ui/CustomButton.h"
#include "ui/UITestScene.h"

namespace wf::test {
namespace {

// Puts one 200 by 200 button on a canvas, presses it through the pointer and checks the events it
// delivers, its scale and its selection. The three listeners append to one log, so a comparison
// covers both which events arrived and their order. Frames steps the scene and samples the scale,
// which lets a test see a bounce that is over by the time it looks.
struct ButtonScene : UIScene {
  CustomButton* button = nullptr;
  float minScale = 1.0f;  // the smallest scale seen during the run

  ButtonScene() {
    world.AddSystem<TweenScheduler>();
    GameObject* o = Image(canvas, "Button", {0, 0}, {200, 200});
    button = o->AddComponent<CustomButton>();
    button->onClick.Add([this] { log.push_back("click"); });
    button->onPointerDown.Add([this] { log.push_back("down"); });
    button->onPointerUp.Add([this] { log.push_back("up"); });
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      Frame();
      // Sampled after each step, because the button is back at 1 when the run ends and its final
      // scale would not show the bounce.
      minScale = std::min(minScale, button->transform().localScale().x);
    }
  }
};

TEST(CustomButtonPointer, DeliversOnlyWhileEnabledAndBouncesOnPressAndRelease) {
  const glm::vec2 on{0, 0}, off{400, 600};
  struct Case {
    const char* what;
    bool enabled;
    glm::vec2 down, up;
    std::vector<std::string> log;
    bool bounced;
  } cases[] = {
      {"tap", true, on, on, {"down", "up", "click"}, true}, {"dragged off", true, on, off, {"down", "up"}, true},
      {"pressed elsewhere", true, off, on, {}, false},      {"disabled tap", false, on, on, {}, false},
      {"disabled, dragged off", false, on, off, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ButtonScene s;
    s.button->IsEnable = c.enabled;
    s.Down(c.down);
    s.Frames(6);
    // Only "tap" and "dragged off" start with a press on an enabled button, so only they must be
    // smaller than 1 here.
    if (c.enabled && c.down == on) {
      EXPECT_LT(s.button->transform().localScale().x, 1.0f) << "pressed in";
    }
    // The pointer moves before it is released, so a drag ends at its new place: off the button
    // there is still an "up" but no "click".
    s.Move(c.up);
    s.Up(c.up);
    s.Frames(20);
    EXPECT_EQ(s.log, c.log);
    EXPECT_EQ(s.minScale < 0.99f, c.bounced);
    EXPECT_NEAR(s.button->transform().localScale().x, 1.0f, 1e-4) << "back to 1 after the release";
  }
}

TEST(CustomButtonPointer, ADisabledButtonIsNotSelectedByAPress) {
  ButtonScene s;
  s.button->IsEnable = false;
  s.Down({0, 0});
  EXPECT_TRUE(s.ui.currentSelected().IsNone());
  s.Up({0, 0});
  s.button->IsEnable = true;
  // The same press now selects the button, which ties the empty selection above to IsEnable and
  // not to the position.
  s.Down({0, 0});
  EXPECT_EQ(s.ui.currentSelected().Get(), &s.button->gameObject());
  s.Up({0, 0});
}

TEST(CustomButtonPointer, WithoutTheCommonAnimationItDeliversButDoesNotMove) {
  ButtonScene s;
  s.button->isCommonAnimation = false;
  s.Down({0, 0});
  s.Frames(6);
  s.Up({0, 0});
  s.Frames(6);
  EXPECT_EQ(s.log, (std::vector<std::string>{"down", "up", "click"}));
  EXPECT_FLOAT_EQ(s.minScale, 1.0f);
}

}  // namespace
}  // namespace wf::test
