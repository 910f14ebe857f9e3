// The singleton rule shared by the three ad components: the first becomes the instance, moves
// to the top level and survives scene loads; a later copy removes its whole object at creation.
#pragma once
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

namespace wf {

template <class T>
bool ClaimAdSingleton(Ref<T>& instance, T* self) {
  if (instance && instance.Get() != self) {
    self->world().Destroy(&self->gameObject());
    return false;
  }
  instance = self;
  self->world().DontDestroyOnLoad(&self->gameObject());
  return true;
}

}  // namespace wf
