// IPointSource: a component that offers a polyline in world space each frame (ropes), so that a
// renderer can draw it without knowing how the points were made.
#pragma once
#include <glm/glm.hpp>
#include <vector>

namespace wf {

class IPointSource {
 public:
  virtual ~IPointSource() = default;
  // The points to draw this frame, in world space, start to end.
  virtual const std::vector<glm::vec3>& RenderPoints() const = 0;
  // Tube radius to draw the points with.
  virtual float RenderRadius() const = 0;
};

}  // namespace wf
