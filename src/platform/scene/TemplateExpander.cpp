/*
 * Parses template and scene text and expands it into a tree of nodes, reporting faults on the load
 * context and carrying on with what remains readable. Expand runs one Expansion over the document:
 * an object with "prefab" first receives a copy of the included tree's root, then its own keys and
 * overrides are laid over that copy. Component fields are checked against the registry but kept as
 * pointers into the parsed JSON, so the tree has to hold on to its documents. PathOf and FindBelow
 * translate between nodes and name paths, for messages, override targets and references.
 */
#include "platform/scene/TemplateExpander.h"

#include <algorithm>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "platform/scene/JsonLimits.h"
#include "platform/scene/Reflection.h"

namespace wf {

namespace {

using Json = nlohmann::ordered_json;

// Every reader of a document recurses into it: a file nested deeper is refused when parsed.
constexpr int MAX_DOCUMENT_DEPTH = 200;
// Objects below objects, included templates counted in; deeper trees are refused.
constexpr int MAX_OBJECT_DEPTH = 64;

// Counts parent links: the tree's top has depth 0 and a root object of the file depth 1.
int DepthOf(const TemplateNode& n) {
  int d = 0;
  for (const TemplateNode* p = n.parent; p; p = p->parent) ++d;
  return d;
}

// The longest chain of objects below n: 0 for a leaf, 2 for a node with a grandchild and nothing
// deeper.
int HeightOf(const TemplateNode& n) {
  int h = 0;
  for (auto& ch : n.children) h = std::max(h, 1 + HeightOf(*ch));
  return h;
}

AssetValue V(const Json& j) { return AssetValue(&j); }

// Copies a subtree of another tree; scopes are remapped once the whole subtree exists.
void CopyNode(const TemplateNode& src, TemplateNode& dst,
              std::unordered_map<const TemplateNode*, const TemplateNode*>& map) {
  // Remembers which copy stands for which source node, for RemapScopes. The parent of dst is not
  // touched here; the caller sets it.
  map[&src] = &dst;
  dst.name = src.name;
  dst.tag = src.tag;
  dst.layer = src.layer;
  dst.layerName = src.layerName;
  dst.layerFile = src.layerFile;
  dst.layerPath = src.layerPath;
  dst.active = src.active;
  dst.position = src.position;
  dst.rotation = src.rotation;
  dst.scale = src.scale;
  // The copied fields keep scopes that point into the source tree until RemapScopes has run.
  dst.components = src.components;
  for (auto& ch : src.children) {
    auto c = std::make_unique<TemplateNode>();
    c->parent = &dst;
    CopyNode(*ch, *c, map);
    dst.children.push_back(std::move(c));
  }
}

// Moves reference scopes from the source nodes to their copies, so two instances of one template
// each refer to their own objects. A scope that was not copied becomes fallback.
void RemapScopes(TemplateNode& n, const std::unordered_map<const TemplateNode*, const TemplateNode*>& map,
                 const TemplateNode* fallback) {
  for (auto& c : n.components)
    for (auto& f : c.fields) {
      auto it = map.find(f.scope);
      f.scope = it != map.end() ? it->second : fallback;
    }
  for (auto& ch : n.children) RemapScopes(*ch, map, fallback);
}

// Does the work of one Expand call. It holds references to the tree, context and lookup it was
// given, so it must not outlive them; the file name is taken once and stamped on the fields and
// layer names it records.
class Expansion {
 public:
  Expansion(TemplateTree& tree, LoadContext& ctx, const TemplateExpander::Lookup& lookup)
      : _tree(tree), _ctx(ctx), _lookup(lookup), _file(ctx.file()) {}

  void Object(const Json& j, TemplateNode& parent, const TemplateNode* scope, const std::string& defaultName);
  void Scene(const Json& doc);

 private:
  // Sets the place the next error will name. Nested calls move it, so it is set again before each
  // step that may report something.
  void At(const std::string& path, const std::string& field) {
    _ctx.objectPath = path;
    _ctx.field = field;
  }
  bool Instance(const Json& j, TemplateNode& n, const std::string& path);
  void Transform(const Json& j, TemplateNode& n, const std::string& path);
  void Overrides(const Json& j, TemplateNode& instance, const std::string& path);
  void Component(const Json& j, TemplateNode& n, const TemplateNode* scope, const std::string& path);

  TemplateTree& _tree;
  LoadContext& _ctx;
  const TemplateExpander::Lookup& _lookup;
  std::string _file;
};

void Expansion::Scene(const Json& doc) {
  At("-", "-");
  if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
    _ctx.Error("a scene is {\"objects\": [...]}, got " + V(doc).Dump());
    return;
  }
  for (auto it = doc.begin(); it != doc.end(); ++it)
    if (it.key() != "objects") {
      At("-", it.key());
      _ctx.Error("unknown field");
    }
  // The top node is both parent and scope here, so reference paths in a scene begin with the name
  // of a root object.
  for (const Json& o : doc["objects"]) Object(o, _tree.top, &_tree.top, "GameObject");
}

// Adds one object and its subtree under parent. A null scope marks the root of a template, which
// then becomes the scope for everything written below it. Keys are handled in a fixed order
// whatever their order in the file, because the included template must be in place before this
// object's own values go over it.
void Expansion::Object(const Json& j, TemplateNode& parent, const TemplateNode* scope,
                       const std::string& defaultName) {
  std::string parentPath = TemplateExpander::PathOf(parent);
  // A parent at depth 63 may still take a child, which lands at depth 64; a parent at depth 64 may
  // not.
  if (DepthOf(parent) >= MAX_OBJECT_DEPTH) {
    At(parentPath, "children");
    _ctx.Error("objects are nested deeper than " + std::to_string(MAX_OBJECT_DEPTH) + " levels");
    return;
  }
  auto join = [&](const std::string& name) { return parentPath.empty() ? name : parentPath + "/" + name; };
  if (!j.is_object()) {
    At(parentPath, "-");
    _ctx.Error("expected an object {\"name\": ...}, got " + V(j).Dump());
    return;
  }
  // A template's root is named after the template unless it names itself; an instance keeps
  // its template's root name unless it names itself.
  const bool templateRoot = &parent == &_tree.top && !_tree.isScene;
  std::string name = defaultName;
  bool named = j.contains("name");
  // The prefab's name serves in messages until the template's root name has been copied, and
  // remains the object's name if the include fails.
  if (auto p = j.find("prefab"); !named && !templateRoot && p != j.end() && p->is_string())
    name = p->get<std::string>();
  if (named) {
    At(join(name), "name");
    ReadValue(name, V(j["name"]), _ctx);
  }
  auto owned = std::make_unique<TemplateNode>();
  TemplateNode& n = *owned;
  n.parent = &parent;
  // From here on the node is part of the tree, so an object with faults is kept with whatever
  // could be read. The reference n stays valid while siblings are added, because the list holds
  // pointers.
  parent.children.push_back(std::move(owned));
  const bool isInstance = j.contains("prefab");
  const bool inlined = isInstance && Instance(j, n, join(name));
  if (!inlined || named || templateRoot) n.name = name;
  // Components written in this document resolve references from this scope. Overrides start at the
  // instance instead, and inlined fields at a node inside the copied subtree.
  if (!scope) scope = &n;
  // Taken only once the name is settled, since the path includes it.
  const std::string path = TemplateExpander::PathOf(n);

  if (auto it = j.find("tag"); it != j.end()) {
    At(path, "tag");
    ReadValue(n.tag, V(*it), _ctx);
  }
  if (auto it = j.find("layer"); it != j.end()) {
    At(path, "layer");
    // A name is only stored, with the place it was written, and looked up at build time. The
    // number already in the node remains as the fallback.
    if (it->is_string()) {
      n.layerName = it->get<std::string>();
      n.layerFile = _file;
      n.layerPath = path;
    } else if (it->is_number_integer() && it->get<int64_t>() >= 0 && it->get<int64_t>() <= 31) {
      n.layer = it->get<int>();
      // BuildNode prefers a name to a number, so a name inherited from the template would hide the
      // number given here.
      n.layerName.clear();
    } else {
      _ctx.Error("expected a layer name or a number from 0 to 31, got " + V(*it).Dump());
    }
  }
  if (auto it = j.find("active"); it != j.end()) {
    At(path, "active");
    ReadValue(n.active, V(*it), _ctx);
  }
  if (auto it = j.find("transform"); it != j.end()) Transform(*it, n, path);
  // Runs before the components and children written in this object are added, so overrides reach
  // only what the template brought in.
  if (auto it = j.find("overrides"); it != j.end()) {
    if (isInstance) {
      Overrides(*it, n, path);
    } else {
      At(path, "overrides");
      _ctx.Error("only an object with \"prefab\" takes overrides");
    }
  }
  if (auto it = j.find("components"); it != j.end()) {
    At(path, "components");
    if (!it->is_array())
      _ctx.Error("expected a list of components, got " + V(*it).Dump());
    else
      for (const Json& c : *it) Component(c, n, scope, path);
  }
  if (auto it = j.find("children"); it != j.end()) {
    At(path, "children");
    if (!it->is_array())
      _ctx.Error("expected a list of objects, got " + V(*it).Dump());
    else
      for (const Json& c : *it) Object(c, n, scope, "GameObject");
  }
  // A key handled above must also be listed here, or it is read and then reported as unknown.
  static const char* const KNOWN[] = {"name",      "prefab",    "tag",        "layer",   "active",
                                      "transform", "overrides", "components", "children"};
  for (auto it = j.begin(); it != j.end(); ++it) {
    bool known = false;
    for (const char* k : KNOWN) known = known || it.key() == k;
    if (!known) {
      At(path, it.key());
      _ctx.Error("unknown field");
    }
  }
}

// Inlines the included template's root into n; false when it could not be found.
bool Expansion::Instance(const Json& j, TemplateNode& n, const std::string& path) {
  At(path, "prefab");
  const Json& p = j["prefab"];
  if (!p.is_string()) {
    _ctx.Error("expected the name of a prefab, got " + V(p).Dump());
    return false;
  }
  std::string name = p.get<std::string>();
  bool cycle = false;
  // An empty lookup counts as a missing asset. The cycle flag only chooses the message.
  std::shared_ptr<const TemplateTree> inner = _lookup ? _lookup(name, cycle) : nullptr;
  if (!inner) {
    _ctx.Error(cycle ? "prefab \"" + name + "\" includes itself" : "missing prefab asset \"" + name + "\"");
    return false;
  }
  // Expand returns a tree without a root when its document failed to parse or was no object.
  if (!inner->root()) {
    _ctx.Error("prefab \"" + name + "\" could not be read");
    return false;
  }
  // Checked before anything is copied: at depth 60 a template of height 3 fits, its deepest object
  // landing at 63, while one of height 4 is refused.
  if (DepthOf(n) + HeightOf(*inner->root()) >= MAX_OBJECT_DEPTH) {
    _ctx.Error("prefab \"" + name + "\" here nests objects deeper than " + std::to_string(MAX_OBJECT_DEPTH) +
               " levels");
    return false;
  }
  std::unordered_map<const TemplateNode*, const TemplateNode*> map;
  TemplateNode* parent = n.parent;
  // The template's root is copied into n itself, so the instance adds no level of its own.
  CopyNode(*inner->root(), n, map);
  n.parent = parent;
  RemapScopes(n, map, &n);
  // The copied fields still point into the included template's JSON; without these shared pointers
  // they would dangle once that tree is released.
  _tree.documents.insert(_tree.documents.end(), inner->documents.begin(), inner->documents.end());
  return true;
}

// Changes only the parts that are present, so an instance giving just a position keeps the
// template's rotation and scale.
void Expansion::Transform(const Json& j, TemplateNode& n, const std::string& path) {
  At(path, "transform");
  if (!j.is_object()) {
    _ctx.Error("expected {\"position\": [x, y, z], \"rotation\": [x, y, z], \"scale\": ...}, got " + V(j).Dump());
    return;
  }
  for (auto it = j.begin(); it != j.end(); ++it) {
    At(path, "transform." + it.key());
    if (it.key() == "position") {
      ReadValue(n.position, V(*it), _ctx);
    } else if (it.key() == "rotation") {
      ReadValue(n.rotation, V(*it), _ctx);
    } else if (it.key() == "scale") {
      // A single number scales all axes alike, 2 giving (2, 2, 2); a list must have exactly three
      // entries.
      float uniform = 1.0f;
      if (it->is_number()) {
        ReadValue(uniform, V(*it), _ctx);
        n.scale = glm::vec3(uniform);
      } else if (it->is_array() && it->size() == 3)
        ReadValue(n.scale, V(*it), _ctx);
      else
        _ctx.Error("expected [x, y, z] or a number, got " + V(*it).Dump());
    } else {
      _ctx.Error("unknown field");
    }
  }
}

// Works down three levels: path, component type, field. The key "waist/body" selects that
// descendant of the instance and "" the instance itself. A fault at one level skips just that
// entry.
void Expansion::Overrides(const Json& j, TemplateNode& instance, const std::string& path) {
  At(path, "overrides");
  if (!j.is_object()) {
    _ctx.Error("expected {\"<path>\": {\"<Type>\": {\"<field>\": value}}}, got " + V(j).Dump());
    return;
  }
  auto& registry = ComponentRegistry::Get();
  for (auto pit = j.begin(); pit != j.end(); ++pit) {
    At(path, "overrides");
    // Casting const away is fine because the target is a node of the tree being built, copied by
    // Instance, not one of the shared template's nodes.
    TemplateNode* target = const_cast<TemplateNode*>(TemplateExpander::FindBelow(instance, pit.key()));
    if (!target) {
      _ctx.Error("no object \"" + pit.key() + "\" in the instance");
      continue;
    }
    if (!pit->is_object()) {
      _ctx.Error("expected {\"<Type>\": {\"<field>\": value}} for \"" + pit.key() + "\", got " + V(*pit).Dump());
      continue;
    }
    const std::string targetPath = TemplateExpander::PathOf(*target);
    for (auto tit = pit->begin(); tit != pit->end(); ++tit) {
      At(targetPath, "-");
      const ComponentType* type = registry.Find(tit.key());
      if (!type) {
        _ctx.Error("unknown component type \"" + tit.key() + "\"");
        continue;
      }
      // The file cannot single out one of several components of the same type, so the override
      // goes to all of them.
      std::vector<TemplateComponent*> comps;
      for (auto& c : target->components)
        if (c.type == type) comps.push_back(&c);
      if (comps.empty()) {
        _ctx.Error("no " + tit.key() + " component to override");
        continue;
      }
      if (!tit->is_object()) {
        _ctx.Error("expected {\"<field>\": value} for " + tit.key() + ", got " + V(*tit).Dump());
        continue;
      }
      for (auto fit = tit->begin(); fit != tit->end(); ++fit) {
        At(targetPath, fit.key());
        // This is a flag of the template component itself, so it is handled before the lookup
        // among the type's fields.
        if (fit.key() == "enabled") {
          bool on = true;
          ReadValue(on, V(*fit), _ctx);
          for (auto* c : comps) c->enabled = on;
          continue;
        }
        const FieldInfo* info = type->FindField(fit.key());
        if (!info) {
          _ctx.Error("unknown field");
          continue;
        }
        // The scope is the instance, so a reference in an override is written relative to the
        // instance root even when the target lies deeper.
        TemplateField value{info, &*fit, &instance, _file, targetPath};
        for (auto* c : comps) {
          bool replaced = false;
          // Replacing in place keeps the template's field order. A field the template did not
          // mention is appended instead, so defaults can be overridden as well.
          for (auto& f : c->fields)
            if (f.info == info) {
              f = value;
              replaced = true;
            }
          if (!replaced) c->fields.push_back(value);
        }
      }
    }
  }
}

// An unknown type drops the whole component, an unknown field only itself. Components are
// appended, so on an instance they follow the inlined ones.
void Expansion::Component(const Json& j, TemplateNode& n, const TemplateNode* scope, const std::string& path) {
  At(path, "-");
  if (!j.is_object()) {
    _ctx.Error("expected a component {\"type\": ...}, got " + V(j).Dump());
    return;
  }
  auto t = j.find("type");
  if (t == j.end() || !t->is_string()) {
    At(path, "type");
    _ctx.Error("expected the name of a component type, got " +
               (t == j.end() ? std::string("nothing") : V(*t).Dump()));
    return;
  }
  const ComponentType* type = ComponentRegistry::Get().Find(t->get<std::string>());
  if (!type) {
    _ctx.Error("unknown component type \"" + t->get<std::string>() + "\"");
    return;
  }
  TemplateComponent c;
  c.type = type;
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (it.key() == "type") continue;
    At(path, it.key());
    if (it.key() == "enabled") {
      ReadValue(c.enabled, V(*it), _ctx);
      continue;
    }
    const FieldInfo* info = type->FindField(it.key());
    if (!info) {
      _ctx.Error("unknown field");
      continue;
    }
    // Stores the address of the JSON value rather than a copy; it stays valid because Expand has
    // put the document into the tree's list.
    c.fields.push_back({info, &*it, scope, _file, path});
  }
  n.components.push_back(std::move(c));
}

}  // namespace

// The result hides its JSON type behind a void pointer, which Expand casts back, so Expand must be
// given nothing but a result of this function. Null means the error has already been reported.
std::shared_ptr<const void> TemplateExpander::Parse(const std::string& text, LoadContext& ctx) {
  ctx.objectPath = "-";
  ctx.field = "-";
  try {
    return std::make_shared<const Json>(ParseBoundedJson<Json>(text, MAX_DOCUMENT_DEPTH, true));
  } catch (const JsonTooDeep& e) {
    ctx.Error(std::string("bad JSON: ") + e.what());
    return nullptr;
  } catch (const Json::out_of_range& e) {  // a number no double holds
    ctx.Error("bad JSON: " + JsonErrorText(e));
    return nullptr;
  } catch (const Json::parse_error& e) {
    size_t end = std::min<size_t>(e.byte > 0 ? e.byte - 1 : 0, text.size());
    size_t line = 1, column = 1;
    for (size_t i = 0; i < end; ++i) {
      if (text[i] == '\n') {
        ++line;
        column = 1;
      } else {
        ++column;
      }
    }
    std::string detail = e.what();
    // The library's text carries its own line and column prefix; only what follows it is kept, or
    // the whole text if that pattern is absent.
    if (size_t c = detail.find("column "); c != std::string::npos)
      if (size_t colon = detail.find(": ", c); colon != std::string::npos) detail = detail.substr(colon + 2);
    ctx.objectPath = "-";
    ctx.field = "-";
    ctx.Error("bad JSON at line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + detail);
    return nullptr;
  }
}

// Without a document the tree comes back empty, with no root, which Instance treats as an
// unreadable prefab. A template's root is expanded with a null scope, a scene's objects with the
// top node.
std::shared_ptr<TemplateTree> TemplateExpander::Expand(const std::shared_ptr<const void>& doc, bool isScene,
                                                       const std::string& name, LoadContext& ctx,
                                                       const Lookup& lookup) {
  auto tree = std::make_shared<TemplateTree>();
  tree->isScene = isScene;
  if (!doc) return tree;
  tree->documents.push_back(doc);
  const Json& j = *static_cast<const Json*>(doc.get());
  Expansion e(*tree, ctx, lookup);
  if (isScene)
    e.Scene(j);
  else
    e.Object(j, tree->top, nullptr, name);
  ctx.objectPath.clear();
  ctx.field.clear();
  return tree;
}

// Builds the path from the node upwards: "body", "waist/body", "Human/waist/body". The node
// without a parent is left out, so the tree's top gives an empty path.
std::string TemplateExpander::PathOf(const TemplateNode& node) {
  std::string path;
  for (const TemplateNode* n = &node; n && n->parent; n = n->parent)
    path = path.empty() ? n->name : n->name + "/" + path;
  return path;
}

// Consumes one name per round: "a/b" looks for "a" below from, then "b" below that. Among siblings
// of the same name the first wins, and a trailing slash is ignored.
const TemplateNode* TemplateExpander::FindBelow(const TemplateNode& from, const std::string& path) {
  const TemplateNode* n = &from;
  size_t start = 0;
  while (n && start < path.size()) {
    size_t slash = path.find('/', start);
    std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    start = slash == std::string::npos ? path.size() : slash + 1;
    const TemplateNode* next = nullptr;
    for (auto& ch : n->children)
      if (ch->name == part) {
        next = ch.get();
        break;
      }
    n = next;
  }
  return n;
}

}  // namespace wf
