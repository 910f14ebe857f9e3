// InterfaceReference<T>: a designer-set reference to a component, read as the interface T. The
// scene file names the object by path; the first component there that implements T is taken.
#pragma once
#include "platform/scene/Reflection.h"

namespace wf {

template <class T>
class InterfaceReference {
 public:
  Ref<Component> reference;

  // The reference as T; none when it does not implement T (nothing is cached then).
  T* Value() const {
    if (Component* c = cachedOwner.Get(); c && cachedValue) return cachedValue;
    cachedValue = nullptr;
    Component* c = reference.Get();
    if (!c) return nullptr;
    if (T* t = dynamic_cast<T*>(c)) {
      cachedValue = t;
      cachedOwner = reference;
    }
    return cachedValue;
  }
  explicit operator bool() const { return Value() != nullptr; }
  T* operator->() const { return Value(); }

 private:
  mutable T* cachedValue = nullptr;
  mutable Ref<Component> cachedOwner;
};

template <class T>
bool IsFieldSet(const InterfaceReference<T>& r) {
  return r.reference.Get() != nullptr;
}

template <class T>
void ReadValue(InterfaceReference<T>& out, const AssetValue& v, LoadContext& ctx) {
  out.reference = Ref<Component>();
  if (v.IsNull()) return;
  Ref<Component>* target = &out.reference;
  DeferRefRead(v, ctx, [target](GameObject* o, size_t) {
    for (auto& c : o->components())
      if (dynamic_cast<T*>(c.get())) {
        *target = Ref<Component>(c.get());
        return true;
      }
    return false;
  });
}

}  // namespace wf
