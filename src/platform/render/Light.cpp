/*
 * Exposes the light's colour and intensity as data fields and picks the main light, taking the
 * first usable one in the order the world returns them.
 */
#include "platform/render/Light.h"

#include "platform/scene/World.h"

namespace wf {

void Light::Describe(ComponentFields<Light>& f) {
  f.Field("color", &Light::_color).Field("intensity", &Light::_intensity);
}
WF_REGISTER_COMPONENT(Light)

Light* Light::Main(World& world) {
  std::vector<Light*> all;
  world.FindComponents(all);
  for (Light* l : all)
    if (l->isActiveAndEnabled() && !l->IsDestroyRequested()) return l;
  return nullptr;
}

glm::vec3 Light::direction() const { return transform().forward(); }

}  // namespace wf
