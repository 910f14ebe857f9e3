// UIGridLayout: places the active children of its rectangle in a grid of equal cells, row by
// row from the top-left corner. Runs after every frame's updates and whenever asked, so rows
// added by code line up before the next pointer test and drawing.
#pragma once
#include <glm/glm.hpp>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Reflection.h"

namespace wf {

class UIGridLayout final : public Behaviour {
  WF_COMPONENT(UIGridLayout)

 public:
  void Arrange();
  glm::vec2 cellSize() const { return _cellSize; }
  int columns() const { return _columns; }

 protected:
  void Awake() override { Arrange(); }
  void LateUpdate() override { Arrange(); }

 private:
  glm::vec2 _cellSize{200.0f, 80.0f};
  glm::vec2 _spacing{10.0f, 10.0f};
  glm::vec2 _padding{0.0f, 0.0f};
  int _columns = 1;
};

}  // namespace wf
