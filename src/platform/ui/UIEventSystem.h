// UIEventSystem: runs the pointer against the UI every frame, right after the input sample:
// lays out the canvases, finds the topmost element under the pointer, delivers enter, down,
// drag, up, click and exit to the controls that handle them, and keeps the selected object.
// Also draws every canvas through ImGui draw lists when an ImGui frame is open.
#pragma once
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "platform/input/PointerState.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"
#include "platform/scene/WorldSystem.h"

namespace wf {

class Canvas;
class UIPainter;

class UIEventSystem final : public WorldSystem {
 public:
  explicit UIEventSystem(World& world);

  // Frame step 2 (add this system after PointerInput): layout, then pointer events.
  void BeginFrame(World& world) override;
  void Shutdown(World& world) override;

  // Screen size used when the world has no PointerInput (tests, tools).
  void SetScreenSize(glm::vec2 size) { _screenSize = size; }
  glm::vec2 screenSize() const;

  // Lays out every root canvas for the current screen size.
  void Layout();
  // Runs one frame of pointer events for this sample (BeginFrame passes the input's state).
  void Process(const PointerState& pointer);

  // The topmost element under a screen point that catches the pointer, or null. Later canvases
  // (by sorting order, then tree order) and later objects in a tree are on top; graphics that
  // are no raycast target, groups that let the pointer through and flattened elements are skipped.
  GameObject* Raycast(glm::vec2 screenPoint) const;

  // The object the last press selected (a pressable control), none after a press on nothing.
  Ref<GameObject> currentSelected() const { return _selected; }
  void SetSelectedGameObject(GameObject* obj) { _selected = obj; }
  // The press in progress: the object that took it (none when not pressing).
  Ref<GameObject> pressTarget() const { return _press; }

  // Draws every canvas through painter (layout first).
  void Draw(UIPainter& painter);
  // Draws into ImGui's foreground draw list; does nothing without an ImGui context.
  void DrawOverlay();

  // Root canvases in drawing order (bottom first); the list is reused by the next call.
  const std::vector<Canvas*>& Canvases() const;

 private:
  void UpdateHover(GameObject* hit, const glm::vec2& position);

  World& _world;
  glm::vec2 _screenSize{540.0f, 960.0f};
  Ref<GameObject> _selected;
  Ref<GameObject> _press;                 // took the press (down handler, else click handler)
  Ref<GameObject> _drag;                  // drag handler of the press
  std::vector<Ref<GameObject>> _hovered;  // hit object and its ancestors, while held
  glm::vec2 _pressPosition{0.0f};
  glm::vec2 _lastPosition{0.0f};
  mutable std::vector<Canvas*> _canvases;  // kept so that a frame allocates nothing
  // What each component type is to the pointer (graphic, handler, alpha group), worked out once
  // per type: the hit test asks it of every component under the pointer every frame.
  mutable std::unordered_map<const std::type_info*, uint8_t> _uiRoles;
};

}  // namespace wf
