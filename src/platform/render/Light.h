// Light: a directional light shining along its object's forward axis. The first active one is
// the scene's main light; switching its object off leaves lit surfaces to the ambient term.
#pragma once
#include <glm/glm.hpp>

#include "platform/scene/Color.h"
#include "platform/scene/Reflection.h"

namespace wf {

class World;

class Light : public Component {
  WF_COMPONENT(Light)

 public:
  // The first active, enabled light in the scene, or none.
  static Light* Main(World& world);

  const Color& color() const { return _color; }
  void SetColor(const Color& c) { _color = c; }
  float intensity() const { return _intensity; }
  void SetIntensity(float i) { _intensity = i; }
  // World direction the light travels in.
  glm::vec3 direction() const;

 private:
  Color _color = Color::FromBytes(255, 244, 214);
  float _intensity = 1;
};

}  // namespace wf
