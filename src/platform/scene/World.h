// World: owns every GameObject (through the top-level ones), the engine systems and the clocks,
// and runs one frame at a time in the order of docs/frame-order.md. Destruction and scene loads
// are deferred to the end of the frame.
#pragma once
#include <deque>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/scene/Behaviour.h"
#include "platform/scene/CallbackList.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/scene/WorldSystem.h"

namespace wf {

class AssetDatabase;
class Prefab;

class World {
  friend class Behaviour;
  friend class GameObject;

 public:
  // A new world becomes the current one, unless told not to (a scratch world built on a
  // worker thread, which must leave the slot to the game's).
  explicit World(AssetDatabase* assets = nullptr, bool makeCurrent = true);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The engine's world for code that has no object to reach it through (the game's static hub).
  static World* Current();
  // Makes w the current world again (after a scratch world took the slot).
  static void SetCurrent(World* w);

  // ---- objects
  // A new active, empty object at the top level (or under parent), identity pose.
  GameObject* CreateObject(std::string name, Transform* parent = nullptr);
  // Deferred: OnDisable/OnDestroy and the real deletion run after the current frame's steps.
  void Destroy(GameObject* obj);
  void Destroy(Component* c);
  // Keeps a top-level object (detached first) across scene loads.
  void DontDestroyOnLoad(GameObject* obj);
  const ObjectList& roots() const { return _roots; }
  GameObject* Find(std::string_view path) const;  // "root/child/..."
  // Both in tree order (depth first, roots in order), through lists kept per type and rebuilt
  // only after a change that concerns that type (one of its components came or went, or its
  // object was re-parented, activated or deactivated).
  template <class T>
  T* FindComponent(bool includeInactive = false) const {
    const std::vector<T*>& all = Indexed<T>(includeInactive);
    return all.empty() ? nullptr : all.front();
  }
  template <class T>
  void FindComponents(std::vector<T*>& out, bool includeInactive = false) const {
    const std::vector<T*>& all = Indexed<T>(includeInactive);
    out.insert(out.end(), all.begin(), all.end());
  }
  // The kept list itself, with no copy: valid only until the world's structure next changes, so
  // for a walk that adds, removes, re-parents and (de)activates nothing.
  template <class T>
  const std::vector<T*>& ComponentsInPlace(bool includeInactive = false) const {
    return Indexed<T>(includeInactive);
  }

  // ---- templates (prefabs) and copies; the clone's creation steps run before these return.
  GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr);
  GameObject* Instantiate(const Prefab& prefab, const glm::vec3& pos, const glm::quat& rot,
                          Transform* parent = nullptr);
  // Copies a live object through its template, at its world pose, at the top level (or under
  // parent keeping that pose).
  GameObject* Clone(const GameObject& original, Transform* parent = nullptr);
  GameObject* Clone(const GameObject& original, const glm::vec3& pos, const glm::quat& rot,
                    Transform* parent = nullptr);

  // ---- scenes
  // Takes effect after the current frame: unload (every non-persistent object), then load.
  void LoadScene(std::string name);
  // Loads at once (start-up); the same steps as a deferred load.
  bool LoadSceneNow(const std::string& name);
  const std::string& sceneName() const { return _sceneName; }
  bool IsUnloading() const { return _unloading; }
  // Raised after a scene's creation steps and before its start steps.
  CallbackList<const std::string&>& sceneLoaded() { return _sceneLoaded; }

  // ---- frame
  // Runs one frame of the given real duration.
  void Frame(float realDt);
  Time& time() { return _time; }
  const Time& time() const { return _time; }
  std::mt19937& random() { return _random; }
  void SetSeed(uint32_t seed) { _random.seed(seed); }
  AssetDatabase* assets() const { return _assets; }
  void SetAssets(AssetDatabase* a) { _assets = a; }
  bool IsInFrame() const { return _inFrame; }
  bool quitRequested() const { return _quit; }
  void RequestQuit() { _quit = true; }

  // ---- systems
  template <class T, class... A>
  T& AddSystem(A&&... args) {
    auto s = std::make_unique<T>(std::forward<A>(args)...);
    T& ref = *s;
    _systems.push_back({std::type_index(typeid(T)), std::move(s)});
    _systemLookups.clear();
    return ref;
  }
  // Adds a system made before the world was (the window's renderer, set up while assets load).
  template <class T>
  T& AdoptSystem(std::unique_ptr<T> s) {
    T& ref = *s;
    _systems.push_back({std::type_index(typeid(T)), std::move(s)});
    _systemLookups.clear();
    return ref;
  }
  template <class T>
  T* GetSystem() const {
    // Asked for every frame from many places: the answers are kept per type.
    const std::type_info* type = &typeid(T);
    for (const auto& [t, found] : _systemLookups)
      if (t == type) return static_cast<T*>(found);
    T* found = nullptr;
    for (auto& s : _systems)
      if ((found = dynamic_cast<T*>(s.second.get()))) break;
    _systemLookups.emplace_back(type, found);
    return found;
  }

  // Destroys everything now (tests and shutdown); OnDisable/OnDestroy run.
  void Clear();

  // ---- used by the asset loader
  // An object being built from data: components added to it (and to objects built under it)
  // run no lifecycle step until FinishBuild. SetActive on it only sets the flag.
  GameObject* BeginBuildObject(std::string name, Transform* parent);
  // Ends the build of these subtrees and runs their creation steps (every component of every
  // active object: Awake, then OnEnable, ordered by execution order across all of them).
  void FinishBuild(const std::vector<GameObject*>& roots);

  // ---- used by GameObject
  void OnComponentAttached(Component* c);
  void OnActivationChanged(std::vector<GameObject*>& changed);
  // Lists an activation change or a re-parent works through, kept for reuse: a handler that
  // changes activation again while one is running takes the next set.
  struct ChangeLists {
    std::vector<GameObject*> objects;
    std::vector<Component*> components;
    std::vector<Ref<Component>> refs;
    std::vector<GameObject*> walk;
  };
  class ChangeListsLease {
   public:
    explicit ChangeListsLease(World& w) : _world(w), _lists(w.TakeChangeLists()) {}
    ~ChangeListsLease() { _world.ReturnChangeLists(); }
    ChangeListsLease(const ChangeListsLease&) = delete;
    ChangeListsLease& operator=(const ChangeListsLease&) = delete;
    ChangeLists* operator->() const { return &_lists; }

   private:
    World& _world;
    ChangeLists& _lists;
  };
  void Reparent(GameObject* obj, GameObject* newParent);
  void OnEnabledChanged(Component* c);
  void MarkListsDirty() { _listsDirty = true; }
  // The lists kept per type that hold c go stale: it came or goes, or its place in the tree
  // changed; with activationOnly only its object's activation did (lists of inactive ones too
  // stay as they are).
  void IndexTouched(Component* c, bool activationOnly);
  // The same for every component at and below obj.
  void IndexTouched(GameObject& obj);
  bool StartRoutine(Behaviour* owner, Routine::Handle h);

 private:
  void RunEnable(Component* c);
  void RunDisable(Component* c);
  void RunAwake(const Ref<Component>& c);
  void RunStarts();
  void RunFixedSteps();
  void RunList(std::vector<Behaviour*>& list, uint8_t hook);
  void RunRoutines();
  void ProcessDestroys();
  void ProcessSceneLoad();
  void RunDestroySteps(GameObject* obj);
  void RunDestroySteps(Component* c);
  void Unregister(Component* c);
  void Unregister(GameObject* obj);
  void CompactLists();
  void CollectComponents(GameObject* obj, bool onlyActive, std::vector<Component*>& out);
  void InsertSorted(std::vector<Behaviour*>& list, Behaviour* b);
  void DestroyRootsNow(bool keepPersistent);
  void StopRoutines(Behaviour* b);
  template <class F>
  void Guard(const char* where, F&& f);

  struct IndexBase {
    virtual ~IndexBase() = default;
    virtual bool Holds(Component* c) const = 0;
    const std::type_info* type = nullptr;
    bool includeInactive = false;
    bool stale = true;
  };
  template <class T>
  struct Index final : IndexBase {
    bool Holds(Component* c) const override { return dynamic_cast<T*>(c) != nullptr; }
    std::vector<T*> items;
  };
  // Whether components of c's class belong in index slot: asked once per class and slot.
  bool InIndex(Component* c, size_t slot) const;
  template <class T>
  void CollectIndexed(const GameObject& o, size_t slot, bool includeInactive, std::vector<T*>& out) const {
    if (!includeInactive && !o._activeInHierarchy) return;
    for (auto& c : o._components)
      if (InIndex(c.get(), slot)) out.push_back(dynamic_cast<T*>(c.get()));
    for (auto& ch : o._children) CollectIndexed(*ch, slot, includeInactive, out);
  }
  template <class T>
  const std::vector<T*>& Indexed(bool includeInactive) const {
    Index<T>* index = nullptr;
    size_t slot = 0;
    for (; slot < _indices.size(); ++slot)
      if (_indices[slot]->type == &typeid(T) && _indices[slot]->includeInactive == includeInactive) {
        index = static_cast<Index<T>*>(_indices[slot].get());
        break;
      }
    if (!index) {
      auto made = std::make_unique<Index<T>>();
      made->type = &typeid(T);
      made->includeInactive = includeInactive;
      index = made.get();
      _indices.push_back(std::move(made));
    }
    if (index->stale) {
      index->items.clear();
      for (auto& r : _roots) CollectIndexed(*r, slot, includeInactive, index->items);
      index->stale = false;
    }
    return index->items;
  }

  AssetDatabase* _assets;
  Time _time;
  std::mt19937 _random{12345};
  ObjectList _roots;
  std::vector<std::pair<std::type_index, std::unique_ptr<WorldSystem>>> _systems;

  std::vector<Behaviour*> _startQueue, _startBatch;
  std::vector<Behaviour*> _fixedList, _updateList, _lateList;
  std::vector<Behaviour*> _pendingLists;  // started this frame; join the lists after the loop
  bool _listsDirty = false;
  int _iterating = 0;

  std::vector<Ref<GameObject>> _destroyQueue;
  std::vector<Ref<Component>> _destroyComponentQueue;
  std::vector<Behaviour*> _routineOwners;

  std::string _sceneName;
  std::string _pendingScene;
  bool _unloading = false;
  bool _inFrame = false;
  bool _quit = false;
  double _fixedAccumulator = 0;
  CallbackList<const std::string&> _sceneLoaded;
  std::deque<ChangeLists> _changeLists;  // a deque: a set stays in place while deeper ones are added
  size_t _changeListsInUse = 0;
  ChangeLists& TakeChangeLists();
  void ReturnChangeLists();
  mutable std::vector<std::unique_ptr<IndexBase>> _indices;
  // Per component class: for each index slot, 0 not asked yet, 1 not held, 2 held.
  mutable std::unordered_map<const std::type_info*, std::vector<uint8_t>> _indexMembership;
  mutable const std::type_info* _lastMembershipType = nullptr;
  mutable std::vector<uint8_t>* _lastMembership = nullptr;
  mutable std::vector<std::pair<const std::type_info*, WorldSystem*>> _systemLookups;
};

// Process-wide event raised for every exception that escapes a callback; the frame goes on.
// When no handler exists the error is logged instead. Arguments: message, where it escaped.
CallbackList<const std::string&, const std::string&>& UnhandledErrors();
void ReportException(const std::string& message, const std::string& where);

}  // namespace wf
