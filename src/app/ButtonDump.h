// ButtonDump: the UI part of --dump-state. Counts the clicks on every pressable control in the
// world (the scene's and those made later: engine buttons, the game's buttons, toggles) and
// reports each live control with its rectangle on screen (pixels, origin bottom-left), its
// centre and whether a press would reach it now, so that a script can aim at any control.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/scene/Ref.h"
#include "platform/scene/WorldSystem.h"

namespace wf {

class Component;
class StateDump;

class ButtonDump final : public WorldSystem {
 public:
  // Starts counting the controls not yet watched (call after opening the first scene).
  void Watch(World& world);
  // After destroys and scene loads: watches the controls made during the frame.
  void EndFrame(World& world) override { Watch(world); }
  // "ui": {"selected": path, "clicks": all clicks, "buttons": {path: {kind, x, y, rect, clicks,
  // interactable, enabled, active}}}.
  void Fill(World& world, StateDump& dump) const;

 private:
  struct Watched {
    Ref<Component> control;
    int64_t clicks = 0;
  };
  template <class T>
  void WatchAll(World& world);
  std::vector<std::unique_ptr<Watched>> _watched;  // stable: click handlers hold them
  int64_t _clicks = 0;                             // including controls since destroyed
};

}  // namespace wf
