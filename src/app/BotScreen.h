// BotScreen: what the bots (stages, endless, gimmick tactics) ask of the screen: its size as the
// pointer sees it, whether a projected point is a place a press can land, and where a button is.
#pragma once
#include <optional>

#include <glm/glm.hpp>

namespace wf {

class Component;
class World;

namespace bot {
// The pointer's screen in pixels (540x960 when the world has no pointer).
glm::vec2 ScreenSize(World& world);
// A point from Camera::WorldToScreenPoint in front of the camera and 8 px inside the edges.
bool OnScreen(const glm::vec3& p, glm::vec2 size);
// The centre of an active button's rectangle, or none.
std::optional<glm::vec2> ButtonCentre(Component* button);
}  // namespace bot

}  // namespace wf
