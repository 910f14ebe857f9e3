// PointerEvent: one change of the primary pointer (mouse or first touch), in screen pixels with
// the origin at the bottom-left and y up. The window, scripts, recordings and the bot all feed
// the input layer with these.
#pragma once

namespace wf {

enum class PointerAction { Down, Move, Up };

struct PointerEvent {
  PointerAction action = PointerAction::Move;
  float x = 0;
  float y = 0;
};

}  // namespace wf
