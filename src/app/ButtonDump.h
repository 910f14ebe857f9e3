// ButtonDump: the UI part of --dump-state. Counts the clicks on every button in the world (the
// scene's and those made later) and reports each live button's centre on screen (pixels, origin
// bottom-left), so that a script can aim at a button and a test can see the click land.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/scene/Ref.h"
#include "platform/scene/WorldSystem.h"

namespace wf {

class StateDump;
class UIButton;

class ButtonDump final : public WorldSystem {
 public:
  // Starts counting the buttons not yet watched (call after opening the first scene).
  void Watch(World& world);
  // After destroys and scene loads: watches the buttons made during the frame.
  void EndFrame(World& world) override { Watch(world); }
  // "ui": {"selected": path, "clicks": all clicks, "buttons": {path: {x, y, clicks, interactable}}}.
  void Fill(World& world, StateDump& dump) const;

 private:
  struct Watched {
    Ref<UIButton> button;
    int64_t clicks = 0;
  };
  std::vector<std::unique_ptr<Watched>> _watched;  // stable: click handlers hold them
  int64_t _clicks = 0;                              // including buttons since destroyed
};

}  // namespace wf
