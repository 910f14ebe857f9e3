/*
 * Takes component memory from the scene pool and reaches the transform and world through the
 * owning object, so those calls and SetEnabled need a component that is already attached.
 */
#include "platform/scene/Component.h"

#include "platform/scene/BlockPool.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

namespace wf {

void SetComponentType(Component* c, const ComponentType* type) { c->_type = type; }

Component::~Component() = default;

void* Component::operator new(size_t size) {
  void* block = ScenePool().Take(size);
  if (!block) throw std::bad_alloc();
  return block;
}
void Component::operator delete(void* p) noexcept { ScenePool().Give(p); }

Transform& Component::transform() const { return _gameObject->transform(); }
World& Component::world() const { return _gameObject->world(); }

void Component::SetEnabled(bool on) {
  if (_enabled == on) return;
  // Stored before the call, so the world sees the new value.
  _enabled = on;
  _gameObject->world().OnEnabledChanged(this);
}

}  // namespace wf
