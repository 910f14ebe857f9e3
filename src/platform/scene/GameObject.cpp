/*
 * Builds a scene node around its transform, attaches further components and carries active state
 * down the tree. The World hears of an attachment or activation change only after the node's own
 * fields are updated.
 */
#include "platform/scene/GameObject.h"

#include "platform/scene/World.h"

namespace wf {

GameObject::GameObject(World& world, std::string name) : _world(&world), _name(std::move(name)) {
  auto t = std::make_unique<Transform>();
  t->_gameObject = this;
  // The transform bypasses Attach, so its lifecycle flags are set by hand; going in first lets the
  // destructor drop it last.
  t->_awoken = true;
  t->_enabledState = true;
  _transform = t.get();
  _components.push_back(std::move(t));
}

GameObject::~GameObject() {
  // Children first, then components (the transform last).
  _children.clear();
  while (_components.size() > 1) _components.pop_back();
  _components.clear();
}

void GameObject::Attach(std::unique_ptr<Component> c) {
  c->_gameObject = this;
  Component* raw = c.get();
  _components.push_back(std::move(c));
  ++_componentsVersion;
  _transform->MarkTouchedSinceLayout();  // a rectangle may have come
  _world->IndexTouched(raw, false);
  _world->OnComponentAttached(raw);
}

void GameObject::SetLayer(int layer) {
  if (layer == _layer) return;
  _layer = layer;
  if (_building) return;
  // By index, since a handler that adds a component may reallocate the list.
  for (size_t i = 0; i < _components.size(); ++i) _components[i]->OnLayerChanged();
}

void GameObject::RecomputeActive(bool parentActive, std::vector<GameObject*>& changed) {
  bool now = parentActive && _activeSelf;
  // An unchanged node ends the walk, because its children take only this result from above.
  if (now == _activeInHierarchy) return;
  _activeInHierarchy = now;
  for (auto& c : _components) _world->IndexTouched(c.get(), true);
  changed.push_back(this);
  for (auto& c : _children) c->RecomputeActive(now, changed);
}

void GameObject::SetActive(bool active) {
  if (_activeSelf == active) return;
  _activeSelf = active;
  World::ChangeListsLease lists(*_world);
  std::vector<GameObject*>& changed = lists->objects;
  RecomputeActive(_parent ? _parent->_activeInHierarchy : true, changed);
  if (!_building && !changed.empty()) _world->OnActivationChanged(changed);
}

std::string ObjectPath(const GameObject& obj) {
  std::string path = obj.name();
  // For c under b under a, path grows from "c" to "b/c" to "a/b/c".
  for (const GameObject* p = obj.parent(); p; p = p->parent()) path = p->name() + "/" + path;
  return path;
}

}  // namespace wf
