// Ref<T>: a non-owning, generation-checked handle to an Object (a game object or component).
// It reads as none once its target is destroyed, even after the slot is reused.
#pragma once
#include <cstddef>
#include <functional>
#include <type_traits>

#include "platform/scene/Object.h"

namespace wf {

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) {  // NOLINT: implicit, a Ref is made wherever a pointer is handed over
    if (target) {
      const Object* o = static_cast<const Object*>(target);
      _slot = o->SlotIndex();
      _generation = o->SlotGeneration();
    }
  }
  Ref(T& target) : Ref(&target) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : Ref(other.Get()) {}

  T* Get() const {
    Object* o = detail::Resolve(_slot, _generation);
    return o ? static_cast<T*>(o) : nullptr;
  }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool IsNone() const { return Get() == nullptr; }

  // A destroyed target compares equal to none and to any other dead handle.
  friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }
  friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

  uint32_t Slot() const { return _slot; }
  uint32_t Generation() const { return _generation; }

 private:
  uint32_t _slot = 0;
  uint32_t _generation = 0;
};

// Down-cast of a handle; none when the target is not a U.
template <class U, class T>
Ref<U> RefCast(const Ref<T>& r) {
  return Ref<U>(dynamic_cast<U*>(r.Get()));
}

}  // namespace wf

template <class T>
struct std::hash<wf::Ref<T>> {
  size_t operator()(const wf::Ref<T>& r) const noexcept {
    return std::hash<uint64_t>()((uint64_t(r.Slot()) << 32) | r.Generation());
  }
};
