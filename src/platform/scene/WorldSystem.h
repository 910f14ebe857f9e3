// WorldSystem: an engine service owned by the World (physics, input, UI, tweens, renderer,
// services). The frame loop calls each hook at its place in the frame (docs/frame-order.md).
#pragma once

namespace wf {

class World;

class WorldSystem {
 public:
  virtual ~WorldSystem() = default;
  // Steps 1–2: sample input, run UI events. Systems run in the order they were added.
  virtual void BeginFrame(World& world) {}
  // Step 4, inside each fixed step after every FixedUpdate: simulate, then dispatch callbacks.
  virtual void FixedStep(World& world, float dt) {}
  // Step 6: tweens, delayed calls, service callbacks.
  virtual void AfterUpdate(World& world) {}
  // Step 8: draw (visibility and will-render callbacks).
  virtual void Render(World& world) {}
  // After destroys and scene loads: commit what the frame wrote.
  virtual void EndFrame(World& world) {}
  // The world is shutting down (before objects go).
  virtual void Shutdown(World& world) {}
};

}  // namespace wf
