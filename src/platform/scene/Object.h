// Base of everything a Ref<T> can point at (game objects and components). Each live Object holds
// one slot of the process-wide slot table; the slot's generation changes when the object dies,
// so stale handles read as none in every build.
#pragma once
#include <cstdint>
#include <vector>

namespace wf {

class Object {
 public:
  Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  uint32_t SlotIndex() const { return _slot; }
  uint32_t SlotGeneration() const { return _generation; }

 private:
  uint32_t _slot;
  uint32_t _generation;
};

namespace detail {
struct Slot {
  Object* object = nullptr;
  uint32_t generation = 1;
};
// The slot table: the engine's own process-wide registry of live objects.
std::vector<Slot>& Slots();
inline Object* Resolve(uint32_t slot, uint32_t generation) {
  auto& slots = Slots();
  if (slot >= slots.size()) return nullptr;
  const Slot& s = slots[slot];
  return s.generation == generation ? s.object : nullptr;
}
}  // namespace detail

}  // namespace wf
