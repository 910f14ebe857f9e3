/*
 * Turns the JSON files below a root folder into named assets, and checks them. Loaders and root
 * rules sit in process-wide registries that each database reads, so they must be registered before
 * loading. A load runs in a fixed order: non-JSON files, tables, folder kinds, templates, then
 * scenes, because later steps may look up what earlier ones stored. Templates are parsed on helper
 * threads but expanded on the calling thread, through a lookup that recurses into included
 * templates and remembers each result. Problems are gathered as text lines instead of stopping the
 * load, and the optional last pass builds objects in a scratch world to find errors that parsing
 * can't show.
 */
#include "platform/scene/Assets.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <set>
#include <sstream>

#include "platform/scene/Reflection.h"
#include "platform/scene/TemplateBuilder.h"
#include "platform/scene/TemplateExpander.h"
#include "platform/scene/World.h"

namespace wf {

namespace fs = std::filesystem;

namespace {

// One registration. The pair of kind and table identifies it, so a kind may have both a folder
// entry and a table entry, and both fill the same name map.
struct KindEntry {
  std::string kind;
  std::string location;  // a folder, or one file for a table
  bool table = false;
  AssetDatabase::Loader loader;
};

// A function-local static is built on the first call, so registering from another file's static
// initialiser works whatever the initialisation order.
std::vector<KindEntry>& Kinds() {
  static std::vector<KindEntry> kinds;
  return kinds;
}

void AddKind(KindEntry e) {
  for (auto& k : Kinds())
    if (k.kind == e.kind && k.table == e.table) {
      // Registering the same pair again replaces the loader in place and keeps its position, so
      // the load order doesn't change and no asset is read twice.
      k = std::move(e);
      return;
    }
  Kinds().push_back(std::move(e));
}

std::vector<std::pair<std::string, AssetDatabase::FileLoader>>& FileKinds() {
  static std::vector<std::pair<std::string, AssetDatabase::FileLoader>> kinds;
  return kinds;
}

// Pairs of folder and component type name. A folder may appear with several types, and then its
// templates need all of them.
std::vector<std::pair<std::string, std::string>>& RootRules() {
  static std::vector<std::pair<std::string, std::string>> rules;
  return rules;
}

// The error of a template whose root lacks the component its folder requires, or "".
std::string CheckRoot(const std::string& file, const TemplateTree& tree) {
  for (auto& [folder, type] : RootRules()) {
    // The slash keeps the match to whole folder names: a rule for "stages" covers "stages/a.json"
    // but not "stages2/a.json".
    if (file.rfind(folder + "/", 0) != 0) continue;
    const TemplateNode* root = tree.root();
    bool has = false;
    if (root)
      for (const TemplateComponent& c : root->components) has = has || (c.type && c.type->name == type);
    // The first rule that fails ends the check, so a root lacking two required components gets one
    // message at a time.
    if (!has) return "a template in " + folder + "/ needs a " + type + " component at its root";
  }
  return "";
}

// The order here decides which file keeps a name used in two folders: the one read first, so
// prefabs win over stages and segments.
constexpr const char* TEMPLATE_FOLDERS[] = {"prefabs", "stages", "segments"};
constexpr const char* SCENE_FOLDER = "scenes";
constexpr const char* SCENE_KIND = "scene";

// Every *.json below a folder, in a fixed order.
std::vector<fs::path> JsonFiles(const fs::path& dir) {
  std::vector<fs::path> files;
  std::error_code ec;
  // A missing folder counts as empty, not as an error, so a project need not have every registered
  // folder.
  if (!fs::is_directory(dir, ec)) return files;
  for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec))
    if (it->is_regular_file(ec) && it->path().extension() == ".json") files.push_back(it->path());
  // Directory iteration has no defined order. Sorting makes the error list, and the choice between
  // files with the same name, repeatable on every machine.
  std::sort(files.begin(), files.end());
  return files;
}

bool ReadText(const fs::path& p, std::string& text) {
  std::ifstream in(p, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  text = s.str();
  // Only a real read error fails here. An empty file returns true with empty text and is left to
  // the parser to judge.
  return !in.bad();
}

// Reads and parses one file; errors (unreadable, bad JSON) go to ctx.
std::shared_ptr<const void> ParseFile(const fs::path& p, LoadContext& ctx) {
  std::string text;
  if (!ReadText(p, text)) {
    // The dashes fill the object path and field of the message, since no object has been reached
    // yet.
    ctx.objectPath = "-";
    ctx.field = "-";
    ctx.Error("cannot read the file");
    return nullptr;
  }
  return TemplateExpander::Parse(text, ctx);
}

void Append(std::vector<std::string>& to, const std::vector<std::string>& from) {
  to.insert(to.end(), from.begin(), from.end());
}

}  // namespace

std::shared_ptr<const void> FindAssetErased(AssetDatabase* db, const char* kind, const std::string& name) {
  return db ? db->Find(kind, name) : nullptr;
}

AssetDatabase::AssetDatabase(std::string root) : _root(std::move(root)) {}

void AssetDatabase::RegisterKind(const std::string& kind, const std::string& folder, Loader loader) {
  AddKind({kind, folder, false, std::move(loader)});
}

void AssetDatabase::RegisterTable(const std::string& kind, const std::string& file, Loader loader) {
  AddKind({kind, file, true, std::move(loader)});
}

void AssetDatabase::RequireRootComponent(const std::string& folder, const std::string& type) {
  // A repeated rule is ignored, so registering twice doesn't grow the list.
  for (auto& rule : RootRules())
    if (rule.first == folder && rule.second == type) return;
  RootRules().emplace_back(folder, type);
}

void AssetDatabase::RegisterFileKind(const std::string& kind, FileLoader loader) {
  for (auto& k : FileKinds())
    if (k.first == kind) {
      k.second = std::move(loader);
      return;
    }
  FileKinds().emplace_back(kind, std::move(loader));
}

namespace {
// Required references left empty and level-data rules broken, named by object path and field.
void CheckRequiredFields(const GameObject& o, const std::string& path, LoadContext& ctx) {
  // Walks the object and its children depth first, extending the path with each name, as in
  // "Level/Door/Handle". Only fields with an isSet test count as required, and components without
  // a type are passed over.
  for (auto& c : o.components()) {
    const ComponentType* type = c->type();
    if (!type) continue;
    for (const FieldInfo& f : type->fields)
      if (f.isSet && !f.isSet(c.get())) {
        ctx.objectPath = path;
        ctx.field = f.name;
        ctx.Error(type->name + " needs this reference; it names nothing");
      }
    for (auto& check : type->checks)
      for (const FieldProblem& p : check(c.get())) {
        ctx.objectPath = path;
        ctx.field = p.field;
        ctx.Error(type->name + ": " + p.message);
      }
  }
  for (auto& ch : o.childObjects()) CheckRequiredFields(*ch, path + "/" + ch->name(), ctx);
}
}  // namespace

namespace {
// Threads that parse the template files (a few: the files are many and small).
constexpr size_t kParseHelpers = 3;

// A template included many times reports its problems once.
std::vector<std::string> Unique(const std::vector<std::string>& errors) {
  // Keeps the first of equal lines in their original order; the set only answers whether a line
  // was seen.
  std::vector<std::string> unique;
  std::set<std::string> seen;
  for (auto& e : errors)
    if (seen.insert(e).second) unique.push_back(e);
  return unique;
}
}  // namespace

std::vector<std::string> AssetDatabase::LoadAll(bool validateScenes) {
  std::vector<std::string> errors = LoadFiles();
  Append(errors, LoadData(validateScenes));
  return Unique(errors);
}

std::vector<std::string> AssetDatabase::LoadFiles() {
  std::vector<std::string> errors;
  std::error_code ec;
  if (!fs::is_directory(fs::path(_root), ec)) return errors;  // LoadData says so
  // Files that are not JSON (sound clips) first: any data may name them.
  for (auto& [kind, loader] : FileKinds()) Append(errors, loader(*this));
  return errors;
}

std::vector<std::string> AssetDatabase::LoadData(bool validateScenes) {
  std::vector<std::string> errors;
  const fs::path root(_root);
  std::error_code ec;
  if (!fs::is_directory(root, ec)) {
    errors.push_back(_root + ": -: -: no assets folder here");
    return errors;
  }
  // The generic form uses forward slashes on every platform, which the folder prefix test in
  // CheckRoot depends on.
  auto relative = [&](const fs::path& p) { return p.lexically_relative(root).generic_string(); };

  // The template files parse on helper threads while the data kinds load (parsing reads its
  // file and nothing shared); they are taken in file order below, as if parsed there.
  struct Parsed {
    std::shared_ptr<const void> doc;
    std::vector<std::string> errors;
  };
  std::vector<fs::path> templateFiles;
  for (const char* folder : TEMPLATE_FOLDERS)
    for (fs::path& file : JsonFiles(root / folder)) templateFiles.push_back(std::move(file));
  // Sized before any helper starts, so the elements never move and each helper writes only its
  // own, without a lock.
  std::vector<Parsed> parsed(templateFiles.size());
  const size_t helpers = std::min<size_t>(kParseHelpers, templateFiles.size());
  std::vector<std::future<void>> parsing;  // after what the helpers use: waited for first
  for (size_t h = 0; h < helpers; ++h)
    parsing.push_back(std::async(std::launch::async, [&, h] {
      // Helpers take files in strides: with 3 helpers and 7 files, the first parses 0, 3 and 6,
      // the second 1 and 4, the third 2 and 5. Without files there are no helpers, so the stride
      // is never zero.
      for (size_t i = h; i < templateFiles.size(); i += helpers) {
        LoadContext ctx(this, relative(templateFiles[i]));
        parsed[i].doc = ParseFile(templateFiles[i], ctx);
        parsed[i].errors = ctx.errors();
      }
    }));

  // Tables first (layer names and the like), then the other data kinds: templates may need them.
  for (const KindEntry& k : Kinds()) {
    if (!k.table) continue;
    fs::path file = root / k.location;
    // A table file is optional; its absence is not reported.
    if (!fs::exists(file, ec)) continue;
    LoadContext ctx(this, relative(file));
    auto doc = ParseFile(file, ctx);
    AssetValue v(doc.get());
    if (doc && !v.IsObject()) {
      ctx.objectPath = "-";
      ctx.field = "-";
      ctx.Error("expected a dictionary of named entries, got " + v.Dump());
    } else if (doc) {
      for (const std::string& key : v.Keys()) {
        ctx.objectPath = key;
        ctx.field.clear();
        // A loader that returns null stores nothing; its errors in ctx tell why. The other entries
        // of the table still load.
        if (auto a = k.loader(v.Get(key), ctx)) _assets[k.kind][key] = a;
      }
    }
    Append(errors, ctx.errors());
  }
  // The second pass over the same registrations. Since it runs after the tables, a file here
  // replaces a table entry of the same kind and name.
  for (const KindEntry& k : Kinds()) {
    if (k.table) continue;
    for (const fs::path& file : JsonFiles(root / k.location)) {
      LoadContext ctx(this, relative(file));
      // The document lives only until the loader returns, so a loader must copy what it needs and
      // not keep the AssetValue, which is just a pointer into it.
      if (auto doc = ParseFile(file, ctx))
        if (auto a = k.loader(AssetValue(doc.get()), ctx)) _assets[k.kind][file.stem().string()] = a;
      Append(errors, ctx.errors());
    }
  }

  // Templates: parse every file, then expand each once, included templates first.
  struct Source {
    // The doc is null when the file failed to parse. The entry is kept all the same, so the name
    // stays taken and a second file using it is still reported.
    std::string file;
    std::shared_ptr<const void> doc;
  };
  std::map<std::string, Source> sources;
  // Waits for each helper and rethrows what it threw; the parsed results may be read only after
  // this.
  for (auto& p : parsing) p.get();
  for (size_t i = 0; i < templateFiles.size(); ++i) {
    const fs::path& file = templateFiles[i];
    std::string name = file.stem().string();
    LoadContext ctx(this, relative(file));
    // Names are bare stems shared by all template folders, so prefabs/Door.json and
    // stages/Door.json collide. The later file is dropped, and only the collision is reported for
    // it, not its own parse errors.
    if (auto other = sources.find(name); other != sources.end()) {
      ctx.objectPath = "-";
      ctx.field = "-";
      ctx.Error("another template is named \"" + name + "\" (" + other->second.file + ")");
    } else {
      sources[name] = {relative(file), std::move(parsed[i].doc)};
      // Parse errors join the list here, in file order, not in the order the helpers finished.
      ctx.AddErrors(parsed[i].errors);
    }
    Append(errors, ctx.errors());
  }
  std::map<std::string, std::shared_ptr<const TemplateTree>> expanded;
  // The names whose expansion has begun but not ended, which is the current chain of includes.
  std::set<std::string> expanding;
  // Returns the expanded tree of a template, expanding it on first request. If A includes B and B
  // includes A, the call for A marks A and expands B, whose request for A finds the mark, sets
  // cycle and gets null. It captures itself by reference so that Expand can call back into it.
  TemplateExpander::Lookup lookup = [&](const std::string& name,
                                        bool& cycle) -> std::shared_ptr<const TemplateTree> {
    if (auto it = expanded.find(name); it != expanded.end()) return it->second;
    if (expanding.count(name)) {
      cycle = true;
      return nullptr;
    }
    // Template files take precedence over a prefab of the same name already in the database; that
    // one serves only names without a file.
    auto src = sources.find(name);
    if (src == sources.end()) {
      auto made = FindPrefab(name);  // added in code before loading
      return made ? made->tree() : nullptr;
    }
    expanding.insert(name);
    LoadContext ctx(this, src->second.file);
    std::shared_ptr<const TemplateTree> tree = TemplateExpander::Expand(src->second.doc, false, name, ctx, lookup);
    if (src->second.doc && tree->root()) {
      if (std::string bad = CheckRoot(src->second.file, *tree); !bad.empty()) {
        ctx.objectPath = tree->root()->name;
        ctx.field = "-";
        ctx.Error(bad);
      }
    }
    Append(errors, ctx.errors());
    expanding.erase(name);
    expanded[name] = tree;
    // Stored as soon as it is expanded, even when errors were found, so that later steps can go on
    // and report more.
    _assets[Prefab::kAssetKind][name] = std::make_shared<const Prefab>(name, tree);
    return tree;
  };
  for (auto& [name, src] : sources) {
    // The flag can be ignored here: between these calls no expansion is open, so the outermost
    // request never meets its own name.
    bool cycle = false;
    lookup(name, cycle);
  }

  // Scenes come last because they include templates. They go into their own map, so a scene and a
  // template may share a name, and root rules are not applied to them.
  for (const fs::path& file : JsonFiles(root / SCENE_FOLDER)) {
    std::string name = file.stem().string();
    LoadContext ctx(this, relative(file));
    if (auto doc = ParseFile(file, ctx))
      _scenes[name] = std::make_shared<const Prefab>(name, TemplateExpander::Expand(doc, true, name, ctx, lookup));
    Append(errors, ctx.errors());
  }

  if (validateScenes) {
    // Binding and reference errors show only when objects are built: build each, then drop it.
    World scratch(this, false);
    // Builds one template, then inspects the live objects. Clearing the world afterwards matters,
    // because roots() would otherwise still hold this template's objects when the next one is
    // checked.
    auto check = [&](const Prefab& p, const std::string& file) {
      LoadContext ctx(this, p.name());
      BuildTemplate(scratch, p, nullptr, ctx);
      LoadContext required(this, file);
      for (auto& root : scratch.roots()) CheckRequiredFields(*root, root->name(), required);
      Append(errors, ctx.errors());
      Append(errors, required.errors());
      scratch.Clear();
    };
    for (auto& [name, asset] : _assets[Prefab::kAssetKind]) {
      auto src = sources.find(name);
      // A prefab added in code has no source file, so its name stands in for the path in messages.
      check(*std::static_pointer_cast<const Prefab>(asset), src != sources.end() ? src->second.file : name);
    }
    for (auto& [name, scene] : _scenes) check(*scene, std::string(SCENE_FOLDER) + "/" + name + ".json");
  }

  return Unique(errors);
}

// Scenes live outside the general map, hence the special case. The result is untyped: nothing
// checks that the caller casts it back to the type the kind was stored with.
std::shared_ptr<const void> AssetDatabase::Find(const std::string& kind, const std::string& name) const {
  if (kind == SCENE_KIND) return FindScene(name);
  auto k = _assets.find(kind);
  if (k == _assets.end()) return nullptr;
  auto it = k->second.find(name);
  return it == k->second.end() ? nullptr : it->second;
}

std::shared_ptr<const Prefab> AssetDatabase::FindPrefab(const std::string& name) const {
  return Find<Prefab>(name);
}

std::shared_ptr<const Prefab> AssetDatabase::FindScene(const std::string& name) const {
  auto it = _scenes.find(name);
  return it == _scenes.end() ? nullptr : it->second;
}

// Names come out sorted, as the maps are ordered; an unknown kind gives an empty list.
std::vector<std::string> AssetDatabase::Names(const std::string& kind) const {
  std::vector<std::string> names;
  if (kind == SCENE_KIND) {
    for (auto& [name, s] : _scenes) names.push_back(name);
    return names;
  }
  if (auto k = _assets.find(kind); k != _assets.end())
    for (auto& [name, a] : k->second) names.push_back(name);
  return names;
}

// Replaces an asset of the same name; holders of the old pointer keep the old one. Under the scene
// kind the asset must be a Prefab, as the cast is unchecked.
void AssetDatabase::Add(const std::string& kind, const std::string& name, std::shared_ptr<const void> asset) {
  if (kind == SCENE_KIND)
    _scenes[name] = std::static_pointer_cast<const Prefab>(asset);
  else
    _assets[kind][name] = std::move(asset);
}

// Returns null only when the text does not parse. Expansion and root errors still leave a stored
// prefab, so the caller must look at the errors list as well as the result.
std::shared_ptr<const Prefab> AssetDatabase::AddPrefabFromText(const std::string& name, const std::string& json,
                                                               std::vector<std::string>& errors,
                                                               const std::string& folder) {
  // The path is made up so that root rules apply: folder "stages" and name "Test" give
  // "stages/Test.json".
  const std::string file = folder + "/" + name + ".json";
  LoadContext ctx(this, file);
  auto doc = TemplateExpander::Parse(json, ctx);
  std::shared_ptr<const Prefab> prefab;
  if (doc) {
    TemplateExpander::Lookup lookup = [&](const std::string& n,
                                          bool& cycle) -> std::shared_ptr<const TemplateTree> {
      // Including its own name is a cycle even when an older prefab has that name. Other includes
      // must already be in the database.
      if (n == name) {
        cycle = true;
        return nullptr;
      }
      auto p = FindPrefab(n);
      return p ? p->tree() : nullptr;
    };
    auto tree = TemplateExpander::Expand(doc, false, name, ctx, lookup);
    if (tree->root()) {
      if (std::string bad = CheckRoot(file, *tree); !bad.empty()) {
        ctx.objectPath = tree->root()->name;
        ctx.field = "-";
        ctx.Error(bad);
      }
    }
    prefab = std::make_shared<const Prefab>(name, tree);
    _assets[Prefab::kAssetKind][name] = prefab;
  }
  Append(errors, ctx.errors());
  return prefab;
}

std::vector<GameObject*> BuildTemplate(World& world, const Prefab& prefab, Transform* parent, LoadContext& ctx) {
  TemplateBuilder builder(world, ctx);
  return builder.Build(prefab.tree(), parent);
}

GameObject* BuildCopy(World& world, const GameObject& original, Transform* parent, LoadContext& ctx) {
  TemplateBuilder builder(world, ctx);
  return builder.Copy(original, parent);
}

int ValidateAssets(const std::string& root, const std::vector<std::string>& startScenes) {
  AssetDatabase db(root);
  std::vector<std::string> errors = db.LoadAll(true);
  // An empty list asks for no start scene and passes; otherwise one existing scene is enough.
  bool startable = startScenes.empty();
  for (const std::string& s : startScenes) startable = startable || db.FindScene(s) != nullptr;
  if (!startable) {
    // Lists the candidates for the message: for A and B it reads "scenes/A.json or scenes/B.json".
    std::string names;
    for (const std::string& s : startScenes)
      names += (names.empty() ? "" : " or ") + std::string(SCENE_FOLDER) + "/" + s + ".json";
    errors.push_back(std::string(SCENE_FOLDER) + ": -: -: no scene to start: the start opens " + names);
  }
  for (auto& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
  if (!errors.empty()) {
    std::fprintf(stdout, "%zu asset error%s in %s\n", errors.size(), errors.size() == 1 ? "" : "s", root.c_str());
    return 2;
  }
  std::fprintf(stdout, "assets in %s: %zu templates, %zu scenes, no errors\n", root.c_str(),
               db.Names(Prefab::kAssetKind).size(), db.Names(SCENE_KIND).size());
  return 0;
}

}  // namespace wf
