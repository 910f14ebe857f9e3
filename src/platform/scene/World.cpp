/*
 * Carries components through their life: woken, enabled, started, called each frame, disabled,
 * destroyed, with exceptions from these callbacks reported so the frame goes on. Building holds
 * callbacks back until FinishBuild releases them together; later changes come in through the
 * attach, activation and re-parent handlers. A behaviour then waits in the start queue until
 * RunStarts finds it enabled and moves it to the per-frame lists. Destroy calls and scene requests
 * are only noted, and the end of Frame carries them out. Those lists hold raw pointers, so
 * Unregister and CompactLists must run before the memory goes.
 */
#include "platform/scene/World.h"

#include <algorithm>

#include "platform/log/Log.h"
#include "platform/scene/Assets.h"

namespace wf {

namespace {
// Not owned. A dying world clears it only while it still points at that world, so a scratch world
// can go without disturbing the game's.
World* g_current = nullptr;

// Lower execution order comes first, and equal orders keep the sequence they had, which is tree
// order or start order depending on the caller. Orders 0, 5, 0 for a, b, c give a, c, b.
template <class V>
void StableSortByOrder(V& v) {
  auto before = [](const auto* a, const auto* b) { return a->ExecutionOrder() < b->ExecutionOrder(); };
  // Mostly in order already; the stable sort would take a scratch buffer every time.
  if (!std::is_sorted(v.begin(), v.end(), before)) std::stable_sort(v.begin(), v.end(), before);
}
}  // namespace

// A function-local static is built on first use, so handlers can be added during static
// initialisation of other sources.
CallbackList<const std::string&, const std::string&>& UnhandledErrors() {
  static CallbackList<const std::string&, const std::string&> list;
  return list;
}

void ReportException(const std::string& message, const std::string& where) {
  auto& list = UnhandledErrors();
  if (list.Empty()) {
    Log::Error("Unhandled Exception: " + message + " (in " + where + ")");
    return;
  }
  static int depth = 0;  // a handler that throws must not recurse forever
  if (depth > 0) {
    Log::Error("Unhandled Exception: " + message + " (in " + where + ", inside the error handler)");
    return;
  }
  ++depth;
  list.Raise(message, where);
  --depth;
}

// Rethrows the exception being handled to find its type, so it may only be called from inside a
// catch block; with no active exception the bare throw ends the process.
void ReportCallbackException(const char* where) {
  try {
    throw;
  } catch (const std::exception& e) {
    ReportException(e.what(), where);
  } catch (...) {
    ReportException("unknown exception", where);
  }
}

// Callers set their state flags before coming here, so a callback that throws counts as having run
// and is not tried again.
template <class F>
void World::Guard(const char* where, F&& f) {
  try {
    f();
  } catch (...) {
    ReportCallbackException(where);
  }
}

World::World(AssetDatabase* assets, bool makeCurrent) : _assets(assets) {
  if (makeCurrent) g_current = this;
}

// The enable and disable steps, in one place: OnEnable runs once per enabled-and-active stretch,
// OnDisable closes it (and stops the behaviour's routines).
void World::RunEnable(Component* c) {
  if (c->_enabledState || !c->_enabled || !c->_gameObject->_activeInHierarchy ||
      c->_gameObject->_destroyRequested || c->_destroyRequested)
    return;
  // Set before the callback: if OnEnable switches the object off, RunDisable sees an open stretch
  // and closes it, and a nested enable finds nothing to do.
  c->_enabledState = true;
  Guard("OnEnable", [&] { c->OnEnable(); });
}

void World::RunDisable(Component* c) {
  if (!c->_enabledState) return;
  c->_enabledState = false;
  // Routines end before OnDisable runs, so one that OnDisable itself starts is not stopped by this
  // call.
  if (auto* b = AsBehaviour(c)) b->StopAllRoutines();
  Guard("OnDisable", [&] { c->OnDisable(); });
}

// The creation step, then the enable step, unless the creation step destroyed the object.
void World::RunAwake(const Ref<Component>& ref) {
  Component* c = ref.Get();
  // The awoken flag makes Awake a one-time step however often the object is switched off and on;
  // later activations go straight to RunEnable.
  if (!c || c->_awoken || c->_gameObject->_destroyRequested || c->_destroyRequested) return;
  c->_awoken = true;
  Guard("Awake", [&] { c->Awake(); });
  if (ref) RunEnable(c);
}

// Order matters. Objects go first, while the systems still exist for their OnDisable and
// OnDestroy; then each system gets Shutdown while the others are still alive; only then are they
// deleted, the last added first.
World::~World() {
  _unloading = true;
  Clear();
  for (auto& s : _systems) s.second->Shutdown(*this);
  while (!_systems.empty()) {
    _systemLookups.clear();  // a system going may ask for the others
    _systems.pop_back();
  }
  _systemLookups.clear();
  if (g_current == this) g_current = nullptr;
}

World* World::Current() { return g_current; }
void World::SetCurrent(World* w) { g_current = w; }

// ---------------------------------------------------------------- objects

GameObject* World::CreateObject(std::string name, Transform* parent) {
  std::unique_ptr<GameObject> obj(new GameObject(*this, std::move(name)));
  GameObject* raw = obj.get();
  IndexTouched(raw->_transform, false);
  if (parent) {
    GameObject* p = &parent->gameObject();
    raw->_parent = p;
    // Under an inactive parent the new object starts inactive, so components attached to it are
    // not woken until an activation change reaches it.
    raw->_activeInHierarchy = p->_activeInHierarchy;
    p->_children.push_back(std::move(obj));
    p->_transform->MarkTouchedSinceLayout();  // the new child is born touched
  } else {
    _roots.push_back(std::move(obj));
  }
  return raw;
}

GameObject* World::BeginBuildObject(std::string name, Transform* parent) {
  GameObject* o = CreateObject(std::move(name), parent);
  o->_building = true;
  return o;
}

// Appends in tree order, parent before children. The transform is left out because it takes no
// part in the lifecycle steps. With onlyActive an inactive object ends the descent, as what lies
// below it is inactive too.
void World::CollectComponents(GameObject* obj, bool onlyActive, std::vector<Component*>& out) {
  if (onlyActive && !obj->_activeInHierarchy) return;
  for (auto& c : obj->_components)
    if (c.get() != obj->_transform) out.push_back(c.get());
  for (auto& ch : obj->_children) CollectComponents(ch.get(), onlyActive, out);
}

// The building flags of all the roots are cleared before the first Awake runs, so an Awake that
// attaches a component or switches an object, even under another of these roots, gets the normal
// immediate steps.
void World::FinishBuild(const std::vector<GameObject*>& roots) {
  std::vector<Component*> all;
  for (GameObject* r : roots) {
    std::vector<GameObject*> stack{r};
    while (!stack.empty()) {
      GameObject* o = stack.back();
      stack.pop_back();
      o->_building = false;
      for (auto& ch : o->_children) stack.push_back(ch.get());
    }
    CollectComponents(r, false, all);
  }
  // Components of inactive objects are queued for Start as well; they wait there until activation
  // wakes and enables them. The two flags keep a behaviour from being queued twice.
  for (Component* c : all)
    if (auto* b = AsBehaviour(c); b && !b->_queuedForStart && !b->_started) {
      b->_queuedForStart = true;
      _startQueue.push_back(b);
    }
  std::vector<Component*> active;
  for (Component* c : all)
    if (c->_gameObject->_activeInHierarchy) active.push_back(c);
  StableSortByOrder(active);
  // Handles instead of pointers, since one component's Awake may lead to the removal of another
  // further down the list.
  std::vector<Ref<Component>> refs(active.begin(), active.end());
  for (auto& r : refs) RunAwake(r);
}

// During a build nothing happens here, as FinishBuild does the queueing and waking. Otherwise the
// behaviour is queued for Start even on an inactive object, while Awake and OnEnable run at once
// only on an active one.
void World::OnComponentAttached(Component* c) {
  GameObject* o = c->_gameObject;
  if (o->_building) return;
  if (auto* b = AsBehaviour(c)) {
    b->_queuedForStart = true;
    _startQueue.push_back(b);
  }
  if (!o->_activeInHierarchy) return;
  RunAwake(Ref<Component>(c));
}

// Caches the dynamic_cast answer by the component's exact class, so a rebuild of a list costs one
// cast test per class, not per component. The last class asked for is remembered because
// components of one class often come in a row.
bool World::InIndex(Component* c, size_t slot) const {
  const std::type_info* type = &typeid(*c);
  if (type != _lastMembershipType) {
    // Keeping this pointer is sound because an unordered_map does not move its values when it
    // grows, and entries are not erased here.
    _lastMembership = &_indexMembership[type];
    _lastMembershipType = type;
  }
  std::vector<uint8_t>& held = *_lastMembership;
  // Slots are only ever appended. If a class was last asked about when there were 3 lists and slot
  // 4 is now asked for among 5, the vector grows from 3 to 5 and the new entries start as 0, not
  // asked yet.
  if (held.size() <= slot) held.resize(_indices.size(), 0);
  if (!held[slot]) held[slot] = _indices[slot]->Holds(c) ? 2 : 1;
  return held[slot] == 2;
}

void World::IndexTouched(Component* c, bool activationOnly) {
  for (size_t slot = 0; slot < _indices.size(); ++slot) {
    IndexBase& index = *_indices[slot];
    if (index.stale || (activationOnly && index.includeInactive)) continue;
    if (InIndex(c, slot)) index.stale = true;
  }
}

void World::IndexTouched(GameObject& obj) {
  // Once every list is stale, or none exists yet, walking the subtree could change nothing.
  if (std::all_of(_indices.begin(), _indices.end(), [](auto& i) { return i->stale; })) return;
  for (auto& c : obj._components) IndexTouched(c.get(), false);
  for (auto& ch : obj._children) IndexTouched(*ch);
}

// Sets are handed out like a stack. An activation change takes set 0; a handler that switches
// another object during it takes set 1 and gives it back first. ReturnChangeLists frees the most
// recent set, so leases must end in reverse order, which scoped lease objects ensure.
World::ChangeLists& World::TakeChangeLists() {
  if (_changeListsInUse == _changeLists.size()) _changeLists.emplace_back();
  return _changeLists[_changeListsInUse++];
}

void World::ReturnChangeLists() {
  ChangeLists& lists = _changeLists[--_changeListsInUse];
  // Clearing keeps the buffers, so later changes of similar size need no allocation.
  lists.objects.clear();
  lists.components.clear();
  lists.refs.clear();
  lists.walk.clear();
}

// Expects the activity flags of the changed objects to be updated already. The components of all
// of them are sorted as one group, so execution order holds across objects and not just within
// one.
void World::OnActivationChanged(std::vector<GameObject*>& changed) {
  ChangeListsLease lists(*this);
  std::vector<Component*>& comps = lists->components;
  for (GameObject* o : changed)
    for (auto& c : o->_components)
      if (c.get() != o->_transform) comps.push_back(c.get());
  StableSortByOrder(comps);
  std::vector<Ref<Component>>& refs = lists->refs;
  refs.assign(comps.begin(), comps.end());
  for (auto& r : refs) {
    Component* c = r.Get();
    if (!c) continue;
    // Activity is read again for each component, because an earlier callback in this loop may have
    // switched the object back. RunEnable and RunDisable do nothing when the component is already
    // in the wanted state.
    if (!c->_gameObject->_activeInHierarchy)
      RunDisable(c);
    else if (!c->_awoken)
      RunAwake(r);
    else
      RunEnable(c);
  }
}

void World::OnEnabledChanged(Component* c) {
  GameObject* o = c->_gameObject;
  // A component not yet awoken needs no step: RunAwake goes on to RunEnable, which reads the
  // enabled flag then.
  if (o->_building || !c->_awoken) return;
  if (c->_enabled)
    RunEnable(c);
  else
    RunDisable(c);
}

// The object goes to the end of its new sibling list, also when the parent stays the same.
// newParent must not be obj or lie below it, or the subtree would own itself.
void World::Reparent(GameObject* obj, GameObject* newParent) {
  std::unique_ptr<GameObject> owned;
  auto& from = obj->_parent ? obj->_parent->_children : _roots;
  for (auto it = from.begin(); it != from.end(); ++it)
    if (it->get() == obj) {
      owned = std::move(*it);
      from.erase(it);
      break;
    }
  obj->_parent = newParent;
  // Moving changes tree order, which the per-type lists follow, so those holding a component of
  // this subtree must be rebuilt even if activity stays the same.
  IndexTouched(*obj);
  obj->_transform->MarkPoseDirty();  // its cached world pose belongs to the old chain
  if (newParent) {
    newParent->_children.push_back(std::move(owned));
    // Its own mark may be old, with the new parents unmarked: the layout must find it.
    newParent->_transform->MarkTouchedSinceLayout();
  } else {
    _roots.push_back(std::move(owned));
  }
  ChangeListsLease lists(*this);
  std::vector<GameObject*>& changed = lists->objects;
  // The top level counts as an active parent, so an object detached from an inactive one becomes
  // active if its own flag is set.
  bool parentActive = newParent ? newParent->_activeInHierarchy : true;
  obj->RecomputeActive(parentActive, changed);
  if (!obj->_building) {
    std::vector<GameObject*>& stack = lists->walk;
    stack.assign(1, obj);
    while (!stack.empty()) {
      GameObject* o = stack.back();
      stack.pop_back();
      // The size is read again on each turn, so a component added by one of these callbacks is
      // visited too. Hierarchy callbacks for the whole subtree come before any enable or disable
      // step.
      for (size_t i = 0; i < o->_components.size(); ++i) o->_components[i]->OnHierarchyChanged();
      for (auto& ch : o->_children) stack.push_back(ch.get());
    }
    if (!changed.empty()) OnActivationChanged(changed);
  }
}

void World::Destroy(GameObject* obj) {
  if (!obj || obj->_destroyRequested) return;
  // Besides stopping a second queue entry, the flag blocks Awake, OnEnable and Start from here on.
  // The object stays in the tree until ProcessDestroys.
  obj->_destroyRequested = true;
  _destroyQueue.push_back(Ref<GameObject>(obj));
}

void World::Destroy(Component* c) {
  if (!c || c->_destroyRequested) return;
  // An object cannot be without its transform, so destroying that means destroying the object.
  if (c == &c->_gameObject->transform()) {
    Destroy(c->_gameObject);
    return;
  }
  c->_destroyRequested = true;
  _destroyComponentQueue.push_back(Ref<Component>(c));
}

void World::DontDestroyOnLoad(GameObject* obj) {
  if (!obj) return;
  // Unloading checks the persistent flag on top-level objects only, so the object has to be one;
  // its world pose is kept.
  if (obj->_parent) obj->transform().SetParent(nullptr, true);
  obj->_persistent = true;
}

// For "a/b/c" the root is matched on "a" and its transform searches for "b/c". The first root of
// that name not marked for destruction decides the result; later roots with the same name are not
// tried.
GameObject* World::Find(std::string_view path) const {
  size_t slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  for (auto& r : _roots)
    if (r->name() == first && !r->_destroyRequested) {
      if (slash == std::string_view::npos) return r.get();
      Transform* t = r->transform().Find(path.substr(slash + 1));
      return t ? &t->gameObject() : nullptr;
    }
  return nullptr;
}

// ---------------------------------------------------------------- templates

GameObject* World::Instantiate(const Prefab& prefab, Transform* parent) {
  // Build errors are logged and whatever was built is still used; null comes back only when there
  // is no root at all. With several roots the first is returned.
  LoadContext ctx(_assets, prefab.name());
  std::vector<GameObject*> roots = BuildTemplate(*this, prefab, parent, ctx);
  for (auto& e : ctx.errors()) Log::Error(e);
  if (roots.empty()) return nullptr;
  FinishBuild(roots);
  return roots.front();
}

GameObject* World::Instantiate(const Prefab& prefab, const glm::vec3& pos, const glm::quat& rot,
                               Transform* parent) {
  LoadContext ctx(_assets, prefab.name());
  std::vector<GameObject*> roots = BuildTemplate(*this, prefab, parent, ctx);
  for (auto& e : ctx.errors()) Log::Error(e);
  if (roots.empty()) return nullptr;
  // The pose is set before FinishBuild so that Awake and OnEnable already see it. Only the first
  // root is placed.
  roots.front()->transform().SetPositionAndRotation(pos, rot);
  FinishBuild(roots);
  return roots.front();
}

GameObject* World::Clone(const GameObject& original, Transform* parent) {
  return Clone(original, original.transform().position(), original.transform().rotation(), parent);
}

GameObject* World::Clone(const GameObject& original, const glm::vec3& pos, const glm::quat& rot,
                         Transform* parent) {
  LoadContext ctx(_assets, original.name());
  GameObject* copy = BuildCopy(*this, original, parent, ctx);
  for (auto& e : ctx.errors()) Log::Error(e);
  if (!copy) return nullptr;
  copy->transform().SetPositionAndRotation(pos, rot);
  FinishBuild({copy});
  return copy;
}

// ---------------------------------------------------------------- scenes

void World::LoadScene(std::string name) { _pendingScene = std::move(name); }

// Works in phases over a fixed list. Marking all doomed roots first keeps callbacks of one from
// waking parts of another; then the callbacks run, and pointers are dropped from the lists before
// any memory goes. Roots created by those callbacks are not in the list and survive this pass.
void World::DestroyRootsNow(bool keepPersistent) {
  std::vector<GameObject*> doomed;
  for (auto& r : _roots)
    if (!keepPersistent || !r->_persistent) {
      r->_destroyRequested = true;
      doomed.push_back(r.get());
    }
  for (GameObject* o : doomed) RunDestroySteps(o);
  for (GameObject* o : doomed) Unregister(o);
  CompactLists();
  for (auto& i : _indices) i->stale = true;
  std::erase_if(_roots, [&](const std::unique_ptr<GameObject>& r) {
    return std::find(doomed.begin(), doomed.end(), r.get()) != doomed.end();
  });
}

// Unloads before looking the scene up, so on failure the old scene's objects are already gone and
// the scene name keeps its former value. IsUnloading is true only during the unload, not while the
// new objects wake.
bool World::LoadSceneNow(const std::string& name) {
  _unloading = true;
  DestroyRootsNow(true);
  // Handles destroy requests that concern what is left, such as persistent objects, before new
  // objects are built.
  ProcessDestroys();
  _unloading = false;
  std::shared_ptr<const Prefab> scene = _assets ? _assets->FindScene(name) : nullptr;
  if (!scene) {
    Log::Error("scene \"" + name + "\" not found");
    return false;
  }
  LoadContext ctx(_assets, "scenes/" + name + ".json");
  std::vector<GameObject*> roots = BuildTemplate(*this, *scene, nullptr, ctx);
  for (auto& e : ctx.errors()) Log::Error(e);
  // Set before FinishBuild so that Awake and OnEnable of the new objects read the new name.
  _sceneName = name;
  FinishBuild(roots);
  _sceneLoaded.Raise(name);
  return true;
}

void World::ProcessSceneLoad() {
  if (_pendingScene.empty()) return;
  // The request is taken out before loading, so a LoadScene call made by a waking object is kept
  // for the next frame. The clear is needed because a moved-from string has no guaranteed content.
  std::string name = std::move(_pendingScene);
  _pendingScene.clear();
  LoadSceneNow(name);
}

void World::Clear() {
  // Destroy steps may make objects (a spawner's copy): a few rounds clear those too.
  for (int round = 0; round < 4 && !_roots.empty(); ++round) {
    DestroyRootsNow(false);
    ProcessDestroys();
  }
  _destroyQueue.clear();
  _destroyComponentQueue.clear();
}

// ---------------------------------------------------------------- destruction

void World::RunDestroySteps(Component* c) {
  // Covers only the disable half. Callers run OnDestroy themselves, under a separate flag, so that
  // on one object every OnDisable can come first.
  if (c->_destroyStepsRun) return;
  c->_destroyStepsRun = true;
  RunDisable(c);
}

void World::RunDestroySteps(GameObject* obj) {
  // Children first; on each object every OnDisable, then every OnDestroy.
  for (Transform* ch : obj->transform().children()) RunDestroySteps(&ch->gameObject());
  std::vector<Ref<Component>> comps;
  for (auto& c : obj->_components)
    if (c.get() != obj->_transform) comps.emplace_back(c.get());
  for (auto& r : comps)
    if (Component* c = r.Get()) RunDestroySteps(c);
  // OnDestroy pairs with Awake, so a component that never woke gets none. The destroyed flag
  // prevents a second call when a component and its object are both queued in one frame.
  for (auto& r : comps)
    if (Component* c = r.Get(); c && c->_awoken && !c->_destroyed) {
      c->_destroyed = true;
      Guard("OnDestroy", [&] { c->OnDestroy(); });
    }
}

// Only marks the behaviour as dead and ends its routines; the lists keep the pointer until
// CompactLists, which must therefore run before the deletion.
void World::Unregister(Component* c) {
  if (auto* b = AsBehaviour(c)) {
    b->_dead = true;
    b->StopAllRoutines();
    _listsDirty = true;
  }
}

void World::Unregister(GameObject* obj) {
  for (auto& c : obj->_components) Unregister(c.get());
  for (auto& ch : obj->_children) Unregister(ch.get());
}

// Repeats until both queues are empty, as OnDisable and OnDestroy may ask for more. Swapping the
// queues out sends such requests to the next round. Handles are resolved anew in each phase: if a
// parent and then its child are queued, deleting the parent takes the child along, and the child's
// handle then yields nothing.
void World::ProcessDestroys() {
  while (!_destroyQueue.empty() || !_destroyComponentQueue.empty()) {
    std::vector<Ref<GameObject>> objs;
    std::swap(objs, _destroyQueue);
    std::vector<Ref<Component>> comps;
    std::swap(comps, _destroyComponentQueue);
    for (auto& r : comps)
      if (Component* c = r.Get()) {
        RunDestroySteps(c);
        if (r && c->_awoken && !c->_destroyed) {
          c->_destroyed = true;
          Guard("OnDestroy", [&] { c->OnDestroy(); });
        }
      }
    for (auto& r : objs)
      if (GameObject* o = r.Get()) RunDestroySteps(o);
    // Every step has run: now the memory goes.
    for (auto& r : comps)
      if (Component* c = r.Get()) Unregister(c);
    for (auto& r : objs)
      if (GameObject* o = r.Get()) Unregister(o);
    CompactLists();
    // Must come before the deletions, because finding the affected lists needs the component's
    // runtime class.
    for (auto& r : comps)
      if (Component* c = r.Get()) IndexTouched(c, false);
    for (auto& r : objs)
      if (GameObject* o = r.Get()) IndexTouched(*o);
    for (auto& r : comps)
      if (Component* c = r.Get()) {
        c->_gameObject->_transform->MarkTouchedSinceLayout();  // a rectangle may have gone
        ++c->_gameObject->_componentsVersion;
        auto& v = c->_gameObject->_components;
        std::erase_if(v, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
      }
    for (auto& r : objs)
      if (GameObject* o = r.Get()) {
        auto& v = o->_parent ? o->_parent->_children : _roots;
        std::erase_if(v, [o](const std::unique_ptr<GameObject>& p) { return p.get() == o; });
      }
  }
}

void World::CompactLists() {
  auto dead = [](Behaviour* b) { return b->_dead; };
  std::erase_if(_startQueue, dead);
  std::erase_if(_routineOwners, [](Behaviour* b) { return b->_dead || b->_routines.empty(); });
  std::erase_if(_fixedList, [](Behaviour* b) { return b->_dead || !(b->_hooks & Behaviour::kFixed); });
  std::erase_if(_updateList, [](Behaviour* b) { return b->_dead || !(b->_hooks & Behaviour::kUpdate); });
  std::erase_if(_lateList, [](Behaviour* b) { return b->_dead || !(b->_hooks & Behaviour::kLate); });
  _listsDirty = false;
}

// ---------------------------------------------------------------- frame

void World::RunStarts() {
  if (_startQueue.empty()) return;
  std::vector<Behaviour*>& batch = _startBatch;  // kept: the queue's buffers swap back and forth
  batch.clear();
  std::swap(batch, _startQueue);
  StableSortByOrder(batch);
  bool added = false;
  for (Behaviour* b : batch) {
    if (b->_dead) continue;
    if (b->_destroyRequested || b->_gameObject->_destroyRequested) {
      _startQueue.push_back(b);  // kept until deleted, never started
      continue;
    }
    if (!b->_enabledState) {
      _startQueue.push_back(b);  // inactive: waits for activation
      continue;
    }
    b->_queuedForStart = false;
    b->_started = true;
    Guard("Start", [&] { b->Start(); });
    if (b->_dead) continue;
    // Joins all three lists whatever it implements; RunList checks the hook bits on each call and
    // CompactLists later removes entries without the bit.
    _fixedList.push_back(b);
    _updateList.push_back(b);
    _lateList.push_back(b);
    added = true;
  }
  // One sort after the batch is enough. New entries sit at the end, so among equal orders those
  // started earlier still run first.
  if (added) {
    StableSortByOrder(_fixedList);
    StableSortByOrder(_updateList);
    StableSortByOrder(_lateList);
  }
}

void World::RunList(std::vector<Behaviour*>& list, uint8_t hook) {
  ++_iterating;
  // The length is fixed up front, so entries appended during the pass wait for the next one. The
  // enabled state is checked per entry, so a behaviour switched off by an earlier one is skipped
  // in the same pass.
  const size_t n = list.size();
  for (size_t i = 0; i < n; ++i) {
    Behaviour* b = list[i];
    if (!b->_enabledState || !(b->_hooks & hook) || b->_dead) continue;
    try {
      if (hook == Behaviour::kUpdate)
        b->Update();
      else if (hook == Behaviour::kFixed)
        b->FixedUpdate();
      else
        b->LateUpdate();
    } catch (...) {
      ReportCallbackException(hook == Behaviour::kUpdate  ? "Update"
                              : hook == Behaviour::kFixed ? "FixedUpdate"
                                                          : "LateUpdate");
    }
  }
  --_iterating;
}

// Spends scaled frame time in whole steps and carries the rest over. With a step of 0.02 and
// frames of 0.05, the first frame runs two steps and leaves 0.01; the next has 0.06 and runs
// three. The small tolerance lets a sum that rounding left just under a step count as one. The
// step must be above zero for the loop to end.
void World::RunFixedSteps() {
  const float step = _time.fixedDeltaTime;
  _fixedAccumulator += _time.deltaTime;
  const float frameDelta = _time.deltaTime;
  while (_fixedAccumulator + 1e-7 >= step) {
    _fixedAccumulator -= step;
    _time.inFixedStep = true;
    // Code reading deltaTime inside a fixed step gets the step length; the frame's value is put
    // back afterwards. fixedTime moves on last, so during a step it still holds the time at its
    // start.
    _time.deltaTime = step;
    RunList(_fixedList, Behaviour::kFixed);
    for (auto& s : _systems) Guard("physics step", [&] { s.second->FixedStep(*this, step); });
    _time.fixedTime += step;
    _time.inFixedStep = false;
    _time.deltaTime = frameDelta;
  }
}

// Runs the routine at once up to its first wait. One that finishes there is destroyed and never
// listed. False means only that the handle was empty.
bool World::StartRoutine(Behaviour* owner, Routine::Handle h) {
  if (!h) return false;
  Guard("routine", [&] { h.resume(); });
  if (h.promise().error) {
    try {
      std::rethrow_exception(h.promise().error);
    } catch (...) {
      ReportCallbackException("routine");
    }
  }
  if (h.done()) {
    h.destroy();
    return true;
  }
  if (owner->_routines.empty()) _routineOwners.push_back(owner);
  // The frame number delays the next resume: a routine started in frame 10 fails the 10 < 10 test
  // in RunRoutines and goes on in frame 11 at the earliest.
  owner->_routines.push_back({h, _time.frameCount});
  return true;
}

void World::RunRoutines() {
  if (_routineOwners.empty()) return;
  // A copy made of handles, because a resumed routine may start one on another behaviour and so
  // grow the owner list during the walk.
  std::vector<Ref<Behaviour>> owners(_routineOwners.begin(), _routineOwners.end());
  for (auto& ref : owners) {
    for (size_t i = 0; ref && i < ref->_routines.size();) {
      Behaviour* b = ref.Get();
      auto entry = b->_routines[i];
      auto& promise = entry.handle.promise();
      bool due = entry.frame < _time.frameCount && (!promise.ready || promise.ready());
      if (!due) {
        ++i;
        continue;
      }
      entry.handle.resume();  // may stop every routine of b, or destroy nothing (deferred)
      // The resumed code may have stopped this behaviour's routines, which leaves the local handle
      // unusable. Only if the same handle still sits at this index is its promise read again;
      // otherwise the loop checks the index afresh.
      if (!ref || i >= b->_routines.size() || b->_routines[i].handle != entry.handle) continue;
      if (promise.error) {
        auto err = promise.error;
        promise.error = nullptr;
        try {
          std::rethrow_exception(err);
        } catch (...) {
          ReportCallbackException("routine");
        }
      }
      if (entry.handle.done()) {
        entry.handle.destroy();
        // The index stays put, since the next routine has moved into this place.
        b->_routines.erase(b->_routines.begin() + static_cast<long>(i));
      } else {
        b->_routines[i].frame = _time.frameCount;
        ++i;
      }
    }
  }
  std::erase_if(_routineOwners, [](Behaviour* b) { return b->_routines.empty(); });
}

void World::Frame(float realDt) {
  _inFrame = true;
  ++_time.frameCount;
  _time.unscaledDeltaTime = realDt;
  _time.unscaledTime += realDt;
  // The cap applies before the scale, and the unscaled clock keeps the full duration. With a cap
  // of 0.1 and a scale of 2, a frame of 0.5 advances game time by 0.2 and unscaled time by 0.5.
  _time.deltaTime = std::min(realDt, _time.maximumDeltaTime) * _time.timeScale;
  _time.time += _time.deltaTime;

  for (auto& s : _systems) Guard("frame begin", [&] { s.second->BeginFrame(*this); });
  RunStarts();
  RunFixedSteps();
  RunList(_updateList, Behaviour::kUpdate);
  for (auto& s : _systems) Guard("after update", [&] { s.second->AfterUpdate(*this); });
  RunRoutines();
  RunList(_lateList, Behaviour::kLate);
  for (auto& s : _systems) Guard("render", [&] { s.second->Render(*this); });
  // Removal waits until after rendering, so objects destroyed during the frame stay valid for its
  // remaining steps. Scene loading comes next, and the systems' EndFrame then sees the new scene.
  ProcessDestroys();
  ProcessSceneLoad();
  if (_listsDirty) CompactLists();
  for (auto& s : _systems) Guard("frame end", [&] { s.second->EndFrame(*this); });
  _inFrame = false;
}

}  // namespace wf
