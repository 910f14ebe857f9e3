// VisibilityPass: once per rendered frame, advances the renderers, culls them against a camera
// and raises the visibility steps on their objects' behaviours: became visible / invisible on a
// change, then will-render for each visible one with the camera as the current camera. Shared by
// the GL renderer and the headless one so that both raise the same callbacks.
#pragma once
#include <vector>

#include "platform/scene/Ref.h"

namespace wf {

class Behaviour;
class Camera;
class GameObject;
class Drawable;
class World;

class VisibilityPass {
 public:
  // Fills `visible` with the renderers the camera sees (none when camera is null). Leaves the
  // camera current; the caller clears it with Camera::SetCurrent(nullptr) after drawing.
  void Run(World& world, Camera* camera, float dt, std::vector<Drawable*>& visible);

 private:
  enum class Step { Visible, Invisible, WillRender };
  // False when no behaviour there was asked.
  bool Raise(GameObject& obj, Step step);

  // Kept from frame to frame so that a steady frame allocates nothing.
  std::vector<Ref<Drawable>> _wasVisible;
  std::vector<Drawable*> _all;
  std::vector<Ref<Drawable>> _now, _lost, _gained;
  std::vector<Ref<Behaviour>> _targets;
};

}  // namespace wf
