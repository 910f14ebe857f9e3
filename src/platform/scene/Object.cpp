/*
 * Each object claims a slot when built and gives it up when destroyed; freed slots are reused last
 * in, first out, before the table grows.
 */
#include "platform/scene/Object.h"

namespace wf {
namespace detail {
std::vector<Slot>& Slots() {
  static std::vector<Slot> slots(1);  // slot 0 is never used: a zero Ref is none
  return slots;
}
namespace {
std::vector<uint32_t>& FreeSlots() {
  static std::vector<uint32_t> free;
  return free;
}
}  // namespace
}  // namespace detail

Object::Object() {
  auto& slots = detail::Slots();
  auto& free = detail::FreeSlots();
  if (!free.empty()) {
    _slot = free.back();
    free.pop_back();
  } else {
    _slot = static_cast<uint32_t>(slots.size());
    slots.emplace_back();
  }
  slots[_slot].object = this;
  _generation = slots[_slot].generation;
}

Object::~Object() {
  auto& s = detail::Slots()[_slot];
  s.object = nullptr;
  ++s.generation;
  // Generation 0 belongs to the empty handle, so a wrap past 4294967295 continues at 1.
  if (s.generation == 0) s.generation = 1;
  detail::FreeSlots().push_back(_slot);
}

}  // namespace wf
