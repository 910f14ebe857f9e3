/*
 * Answers the bots' screen questions in the pointer's pixels; a null, inactive or rectless button
 * has no centre.
 */
#include "app/BotScreen.h"

#include "platform/input/PointerInput.h"
#include "platform/scene/World.h"
#include "platform/ui/UIRect.h"

namespace wf::bot {

glm::vec2 ScreenSize(World& world) {
  if (auto* input = world.GetSystem<PointerInput>())
    return {static_cast<float>(input->screenWidth()), static_cast<float>(input->screenHeight())};
  return {540, 960};
}

// At a width of 540, x passes strictly between 8 and 532.
bool OnScreen(const glm::vec3& p, glm::vec2 size) {
  return p.z > 0.5f && p.x > 8 && p.y > 8 && p.x < size.x - 8 && p.y < size.y - 8;
}

std::optional<glm::vec2> ButtonCentre(Component* button) {
  if (!button || !button->gameObject().activeInHierarchy()) return std::nullopt;
  UIRect* rect = button->GetComponent<UIRect>();
  if (!rect) return std::nullopt;
  glm::vec2 corners[4];
  rect->ScreenCorners(corners);
  // Corners 0 and 2 are opposite, so their midpoint is the centre.
  return (corners[0] + corners[2]) * 0.5f;
}

}  // namespace wf::bot
