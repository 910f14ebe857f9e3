// A small UI world for tests: pointer input and the UI event system in frame order, a canvas
// scaled like a phone build (1080 × 1920 units on the 540 × 960 default screen, so one unit is
// half a pixel), and helpers that build elements and drive the pointer through whole frames.
#pragma once
#include <string>
#include <vector>

#include "platform/input/PointerInput.h"
#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIEventSystem.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIRect.h"

namespace wf::test {

struct UIScene {
  World world;
  PointerInput& input;
  UIEventSystem& ui;
  GameObject* canvas;

  UIScene() : input(world.AddSystem<PointerInput>()), ui(world.AddSystem<UIEventSystem>(world)) {
    canvas = world.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<CanvasScaler>();
  }

  // A centred element: position of its centre from the parent's centre, in canvas units.
  GameObject* Element(GameObject* parent, const std::string& name, glm::vec2 pos, glm::vec2 size) {
    GameObject* o = world.CreateObject(name, &parent->transform());
    auto* r = o->AddComponent<UIRect>();
    r->SetSizeDelta(size);
    r->SetAnchoredPosition(pos);
    return o;
  }
  GameObject* Image(GameObject* parent, const std::string& name, glm::vec2 pos, glm::vec2 size) {
    GameObject* o = Element(parent, name, pos, size);
    o->AddComponent<UIImage>();
    return o;
  }
  // A button with an image and a log of what its lists raised ("name.click", ...).
  UIButton* Button(GameObject* parent, const std::string& name, glm::vec2 pos, glm::vec2 size) {
    GameObject* o = Image(parent, name, pos, size);
    auto* b = o->AddComponent<UIButton>();
    b->onClick().Add([this, name] { log.push_back(name + ".click"); });
    b->onDown().Add([this, name] { log.push_back(name + ".down"); });
    b->onUp().Add([this, name] { log.push_back(name + ".up"); });
    b->onEnter().Add([this, name] { log.push_back(name + ".enter"); });
    return b;
  }

  void Frame() { world.Frame(1 / 60.f); }
  // Screen pixels of a canvas point (the canvas centre is the screen centre).
  static glm::vec2 Px(glm::vec2 units) { return glm::vec2(270, 480) + units * 0.5f; }
  void Down(glm::vec2 units) {
    glm::vec2 p = Px(units);
    input.Feed({PointerAction::Down, p.x, p.y});
    Frame();
  }
  void Move(glm::vec2 units) {
    glm::vec2 p = Px(units);
    input.Feed({PointerAction::Move, p.x, p.y});
    Frame();
  }
  void Up(glm::vec2 units) {
    glm::vec2 p = Px(units);
    input.Feed({PointerAction::Up, p.x, p.y});
    Frame();
  }
  void Tap(glm::vec2 units) {
    Down(units);
    Up(units);
  }
  std::string Hit(glm::vec2 units) {
    ui.Layout();
    GameObject* o = ui.Raycast(Px(units));
    return o ? o->name() : "none";
  }

  std::vector<std::string> log;
};

}  // namespace wf::test
