/*
 * Builds live objects from template trees in two passes. The first makes an object per node and
 * reads its component fields; the second binds the references pending in the load context, since a
 * reference may name an object made later in the same build. Build does this for a whole tree,
 * while Copy starts at the node a live object came from and also searches the live world for
 * targets outside that subtree. _built, which maps nodes to new objects, carries the first pass
 * over to the second.
 */
#include "platform/scene/TemplateBuilder.h"

#include <functional>

#include "platform/scene/Assets.h"
#include "platform/scene/Reflection.h"
#include "platform/scene/TemplateExpander.h"
#include "platform/scene/World.h"

namespace wf {

namespace {
// The function-local static is constructed on first use, so a resolver can be installed even
// during static initialisation. Until then it is empty and BuildNode reports layer names as
// unknown.
std::function<int(const std::string&)>& LayerResolver() {
  static std::function<int(const std::string&)> resolver;
  return resolver;
}

// "a/b#2" → "a/b" and 2; a '#' not followed by digits only is part of the name.
std::pair<std::string, size_t> SplitIndex(const std::string& path) {
  // The last '#' decides: "a#1/b#2" gives "a#1/b" and 2, while "a#" and "a#x" come back whole with
  // index 0.
  size_t hash = path.rfind('#');
  if (hash == std::string::npos || hash + 1 == path.size()) return {path, 0};
  size_t n = 0;
  for (size_t i = hash + 1; i < path.size(); ++i) {
    if (path[i] < '0' || path[i] > '9') return {path, 0};
    n = n * 10 + size_t(path[i] - '0');
  }
  return {path.substr(0, hash), n};
}
}  // namespace

void SetLayerNameResolver(std::function<int(const std::string&)> resolver) {
  LayerResolver() = std::move(resolver);
}

std::vector<GameObject*> TemplateBuilder::Build(const std::shared_ptr<const TemplateTree>& tree,
                                                Transform* parent) {
  std::vector<GameObject*> roots;
  if (!tree) return roots;
  _tree = tree;
  // References already pending here belong to an earlier caller; only those from this index on are
  // resolved and erased.
  size_t first = _ctx.pending().size();
  for (auto& ch : tree->top.children) roots.push_back(BuildNode(*ch, parent));
  ResolveReferences(first, nullptr);
  RestoreContext();
  return roots;
}

GameObject* TemplateBuilder::Copy(const GameObject& original, Transform* parent) {
  const auto& src = original.source();
  if (!src || !src->tree || !src->node) {
    _ctx.objectPath = original.name();
    _ctx.field.assign(1, '-');  // (a plain "-" trips a false -Wrestrict in GCC 12)
    _ctx.Error("cannot copy an object that was not built from a template");
    return nullptr;
  }
  // Must be set before BuildNode: each new object's source records it, and the live search
  // compares trees with it.
  _tree = src->tree;
  const auto& node = *static_cast<const TemplateNode*>(src->node);
  size_t first = _ctx.pending().size();
  GameObject* copy = BuildNode(node, parent);
  // The root takes the live object's identity and pose; the rest is as the template says.
  copy->SetName(original.name());
  copy->SetTag(original.tag());
  copy->SetLayer(original.layer());
  copy->SetActive(original.activeSelf());
  // Scale is copied as a local value but position and rotation as world values, so under another
  // parent the copy stands where the original does, though its world size may differ.
  copy->transform().SetLocalScale(original.transform().localScale());
  copy->transform().SetPositionAndRotation(original.transform().position(), original.transform().rotation());
  ResolveReferences(first, &original);
  // Replaces the source BuildNode made, whose outside list was empty. ResolveReferences has filled
  // _outside by now, and a later copy of this copy finds those targets through it.
  copy->SetSource(std::make_shared<const TemplateSource>(TemplateSource{_tree, &node, _outside}));
  RestoreContext();
  return copy;
}

GameObject* TemplateBuilder::BuildNode(const TemplateNode& node, Transform* parent) {
  GameObject* o = _world.BeginBuildObject(node.name, parent);
  _built[&node] = o;
  o->SetTag(node.tag);
  int layer = node.layer;
  // A layer name wins over the number. If it cannot be resolved to 0..31, the number stays in
  // force and the error names the file where the layer was written, which may be an included
  // template.
  if (!node.layerName.empty()) {
    int found = LayerResolver() ? LayerResolver()(node.layerName) : -1;
    if (found < 0 || found > 31) {
      _ctx.SetFile(node.layerFile);
      _ctx.objectPath = node.layerPath;
      _ctx.field = "layer";
      _ctx.Error("unknown layer \"" + node.layerName + "\"");
    } else {
      layer = found;
    }
  }
  o->SetLayer(layer);
  o->SetActive(node.active);
  Transform& t = o->transform();
  t.SetLocalPosition(node.position);
  t.SetLocalRotation(node.rotation);
  t.SetLocalScale(node.scale);
  o->SetSource(std::make_shared<const TemplateSource>(TemplateSource{_tree, &node, {}}));

  for (const TemplateComponent& tc : node.components) {
    if (!tc.type || !tc.type->add) continue;
    Component* c = tc.type->add(*o);
    for (const TemplateField& f : tc.fields) {
      // Fields of one component can come from different files through includes and overrides, so
      // the place and the reference scope are set anew for each one before it is read.
      _ctx.SetFile(f.file);
      _ctx.objectPath = f.objectPath;
      _ctx.field = f.info->name;
      _ctx.scope = f.scope;
      f.info->read(c, AssetValue(f.value), _ctx);
    }
    if (!tc.enabled) c->SetEnabled(false);
  }
  for (auto& ch : node.children) BuildNode(*ch, &t);
  return o;
}

// Follows each pending path from its scope node to a template node, then to the object built from
// it. For "weapon/blade#1" that is the node at weapon/blade, and the setter receives index 1. A
// path without a node, or a setter that refuses, is reported as dangling.
void TemplateBuilder::ResolveReferences(size_t firstPending, const GameObject* original) {
  auto& pending = _ctx.pending();
  for (size_t i = firstPending; i < pending.size(); ++i) {
    LoadContext::Pending& p = pending[i];
    auto [path, nth] = SplitIndex(p.path);
    const auto* scope = static_cast<const TemplateNode*>(p.scope);
    const TemplateNode* target = scope ? TemplateExpander::FindBelow(*scope, path) : nullptr;
    if (target == &_tree->top) target = nullptr;  // a scene's "" names no object
    bool bound = false;
    if (target) {
      if (auto it = _built.find(target); it != _built.end()) {
        bound = p.setter(it->second, nth);
      } else if (original) {
        // Outside the copied subtree: the original's own target, or none if that is gone.
        if (GameObject* live = FindLive(*original, *target); live && p.setter(live, nth))
          _outside.emplace_back(target, Ref<GameObject>(live));
        continue;
      }
    }
    if (!bound) {
      _ctx.SetFile(p.file);
      _ctx.objectPath = p.objectPath;
      _ctx.field = p.field;
      _ctx.Error("dangling reference \"" + p.path + "\"");
    }
  }
  pending.erase(pending.begin() + static_cast<long>(firstPending), pending.end());
}

// Collects the nodes from target up to just below fromNode, then walks down the live children in
// that order. Children are matched by source node, not by name, so renamed objects are still
// found; a link that is gone or moved elsewhere gives null.
GameObject* TemplateBuilder::Descend(GameObject& from, const TemplateNode& fromNode,
                                     const TemplateNode& target) const {
  std::vector<const TemplateNode*> chain;
  for (const TemplateNode* n = &target; n && n != &fromNode; n = n->parent) chain.push_back(n);
  GameObject* cur = &from;
  for (auto it = chain.rbegin(); cur && it != chain.rend(); ++it) {
    GameObject* next = nullptr;
    for (auto& ch : cur->childObjects()) {
      const auto& s = ch->source();
      if (s && s->tree == _tree && s->node == *it) {
        next = ch.get();
        break;
      }
    }
    cur = next;
  }
  return cur;
}

// Climbs from the original to the nearest ancestor of the same tree whose node contains the
// target, passing over objects from other trees, and tries the world's top-level objects last.
GameObject* TemplateBuilder::FindLive(const GameObject& original, const TemplateNode& target) const {
  for (const GameObject* o = &original; o; o = o->parent()) {
    const auto& s = o->source();
    if (!s || s->tree != _tree) continue;
    const auto* node = static_cast<const TemplateNode*>(s->node);
    if (node->Contains(&target)) return Descend(const_cast<GameObject&>(*o), *node, target);
    // An object that is itself a copy may stand apart from the rest of its template, so the
    // targets recorded when it was copied are consulted too.
    for (auto& [n, ref] : s->outside)
      if (n == &target) return ref.Get();
  }
  // Another top-level object of the same scene.
  for (auto& r : _world.roots()) {
    const auto& s = r->source();
    if (!s || s->tree != _tree) continue;
    const auto* node = static_cast<const TemplateNode*>(s->node);
    if (node->Contains(&target)) return Descend(*r, *node, target);
  }
  return nullptr;
}

void TemplateBuilder::RestoreContext() {
  _ctx.SetFile(_file);
  _ctx.objectPath.clear();
  _ctx.field.clear();
  _ctx.scope = nullptr;
}

}  // namespace wf
