// GameObject: a named node of the scene. It owns its components and its child objects (the
// transform tree is the ownership tree); the World owns the top-level ones. Objects are made
// through the World (CreateObject, Instantiate) and destroyed through World::Destroy (deferred).
#pragma once
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/scene/BlockPool.h"
#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"

namespace wf {

class World;
struct TemplateSource;
class GameObject;
// Child lists grow while playing (a part breaking off joins the stage): their room is pooled.
using ObjectList = std::vector<std::unique_ptr<GameObject>, ScenePoolAllocator<std::unique_ptr<GameObject>>>;

class GameObject final : public Object {
 public:
  ~GameObject() override;

  const std::string& name() const { return _name; }
  void SetName(std::string name) { _name = std::move(name); }
  const std::string& tag() const { return _tag; }
  void SetTag(std::string tag) { _tag = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return _tag == tag; }
  int layer() const { return _layer; }
  // The object's own layer (not its children's); engine components re-register at once.
  void SetLayer(int layer);

  bool activeSelf() const { return _activeSelf; }
  bool activeInHierarchy() const { return _activeInHierarchy; }
  // Raises OnEnable / OnDisable (and first creation steps) through the subtree.
  void SetActive(bool active);

  Transform& transform() { return *_transform; }
  const Transform& transform() const { return *_transform; }
  World& world() const { return *_world; }
  bool IsDestroyRequested() const { return _destroyRequested; }

  template <class T, class... A>
  T* AddComponent(A&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_unique<T>(std::forward<A>(args)...);
    T* raw = c.get();
    Attach(std::move(c));
    return raw;
  }
  template <class T>
  T* GetComponent() const {
    const std::type_info* type = &typeid(T);
    for (const Lookup& l : _lookups)
      if (l.type == type && l.version == _componentsVersion) return static_cast<T*>(l.found);
    T* found = nullptr;
    for (auto& c : _components)
      if ((found = dynamic_cast<T*>(c.get()))) break;
    Lookup& slot = _lookups[_nextLookup];
    _nextLookup = (_nextLookup + 1) % LOOKUPS;
    slot = {type, found, _componentsVersion};
    return found;
  }
  template <class T>
  void GetComponents(std::vector<T*>& out) const {
    for (auto& c : _components)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  }
  // Depth first, this object included; inactive objects only when asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !_activeInHierarchy) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (auto& ch : _children)
      if (auto* t = ch->template GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !_activeInHierarchy) return;
    GetComponents(out);
    for (auto& ch : _children) ch->GetComponentsInChildren(out, includeInactive);
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->_parent)
      if (auto* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return _components; }
  // Room for more components to come in play (a piece that breaks off takes a body and a
  // collider), so that adding them does not move the list.
  void ReserveComponents(size_t more) { _components.reserve(_components.size() + more); }
  // Changes whenever a component is added here or removed (lookups may be kept until then).
  uint64_t componentsVersion() const { return _componentsVersion; }
  GameObject* parent() const { return _parent; }
  const ObjectList& childObjects() const { return _children; }

  // Where this object came from, so that a live object can be copied through its template.
  const std::shared_ptr<const TemplateSource>& source() const { return _source; }
  void SetSource(std::shared_ptr<const TemplateSource> s) { _source = std::move(s); }

 private:
  friend class World;
  friend class Transform;
  GameObject(World& world, std::string name);
  void Attach(std::unique_ptr<Component> c);
  void RecomputeActive(bool parentActive, std::vector<GameObject*>& changed);

  // The last few GetComponent answers, good until a component comes or goes here.
  struct Lookup {
    const std::type_info* type = nullptr;
    void* found = nullptr;
    uint64_t version = 0;
  };
  static constexpr int LOOKUPS = 4;

  World* _world;
  uint64_t _componentsVersion = 1;  // changes when a component comes or goes
  mutable Lookup _lookups[LOOKUPS];
  mutable int _nextLookup = 0;
  std::string _name;
  std::string _tag = "Untagged";
  int _layer = 0;
  bool _activeSelf = true;
  bool _activeInHierarchy = true;
  bool _destroyRequested = false;
  bool _persistent = false;
  bool _building = false;  // being built by the asset loader: no lifecycle yet
  Transform* _transform = nullptr;
  GameObject* _parent = nullptr;
  std::vector<std::unique_ptr<Component>> _components;
  ObjectList _children;
  std::shared_ptr<const TemplateSource> _source;
};

// "root/child/…/name": the object's names from the top of its tree, for messages and dumps.
std::string ObjectPath(const GameObject& obj);

template <class T>
T* Component::GetComponent() const {
  return _gameObject->GetComponent<T>();
}

}  // namespace wf
