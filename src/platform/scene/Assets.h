// AssetDatabase: every asset under the assets folder, by kind and name. Templates (prefabs,
// stages, segments) and scenes are JSON object trees; other kinds (materials, clips, animation
// controllers, tables) are read by loaders their subsystems register. Prefab is a loaded
// template: instantiating it builds the object tree, binds fields, resolves references.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/AssetValue.h"
#include "platform/scene/Ref.h"

namespace wf {

class World;
class GameObject;
class Transform;
struct TemplateTree;

// One object tree read from a file (prefab, stage, segment or scene), nested templates inlined.
class Prefab {
 public:
  static constexpr const char* kAssetKind = "prefab";
  Prefab(std::string name, std::shared_ptr<const TemplateTree> tree)
      : _name(std::move(name)), _tree(std::move(tree)) {}
  const std::string& name() const { return _name; }
  const std::shared_ptr<const TemplateTree>& tree() const { return _tree; }

 private:
  std::string _name;
  std::shared_ptr<const TemplateTree> _tree;
};

// Where a live object was built from: its node in an expanded template tree.
struct TemplateSource {
  std::shared_ptr<const TemplateTree> tree;
  const void* node;  // the object's node in tree
  // On a copy's root: the live objects its references leaving the copied subtree were bound to,
  // by target node, so that a copy of the copy binds them the same way.
  std::vector<std::pair<const void*, Ref<GameObject>>> outside;
};

// Layer names in asset files ("layer": "Human1") are looked up through this; it returns -1 for
// an unknown name. Numbers 0-31 are always accepted.
void SetLayerNameResolver(std::function<int(const std::string&)> resolver);

class AssetDatabase {
 public:
  // A loader reads one JSON file of its kind (the whole document) and returns the asset, or
  // reports errors through ctx and returns null.
  using Loader = std::function<std::shared_ptr<const void>(const AssetValue& doc, LoadContext& ctx)>;

  explicit AssetDatabase(std::string root);
  const std::string& root() const { return _root; }

  // Registers a kind of data asset read from every *.json in a folder below the root (one asset
  // per file, named by the file's stem), or from one file holding a dictionary of named assets.
  static void RegisterKind(const std::string& kind, const std::string& folder, Loader loader);
  static void RegisterTable(const std::string& kind, const std::string& file, Loader loader);
  // Registers a loader of non-JSON assets (sound files): LoadAll runs it first and takes its
  // errors; it adds its assets with Add.
  using FileLoader = std::function<std::vector<std::string>(AssetDatabase& db)>;
  static void RegisterFileKind(const std::string& kind, FileLoader loader);
  // Every template in folder (say "stages") must have a component of this type at its root, as
  // the code that instantiates them expects; LoadAll reports each one that has not.
  static void RequireRootComponent(const std::string& folder, const std::string& type);

  // Reads every asset; returns all errors found (empty = fine). Templates are parsed and
  // expanded; scenes are checked by building them in a scratch world.
  std::vector<std::string> LoadAll(bool validateScenes = false);
  // LoadAll in its two steps: the non-JSON files (sound clips), then the data, which may name
  // them. LoadData may run on a worker thread while nothing else touches the database or builds
  // objects: its scratch world never becomes the current world.
  std::vector<std::string> LoadFiles();
  std::vector<std::string> LoadData(bool validateScenes = false);

  std::shared_ptr<const void> Find(const std::string& kind, const std::string& name) const;
  template <class T>
  std::shared_ptr<const T> Find(const std::string& name) const {
    return std::static_pointer_cast<const T>(Find(T::kAssetKind, name));
  }
  std::shared_ptr<const Prefab> FindPrefab(const std::string& name) const;
  std::shared_ptr<const Prefab> FindScene(const std::string& name) const;
  std::vector<std::string> Names(const std::string& kind) const;

  // Adds an asset made in code (tests, generated content).
  void Add(const std::string& kind, const std::string& name, std::shared_ptr<const void> asset);
  // Parses a template from text (tests) as if it were a file in folder; errors go to the list.
  std::shared_ptr<const Prefab> AddPrefabFromText(const std::string& name, const std::string& json,
                                                  std::vector<std::string>& errors,
                                                  const std::string& folder = "prefabs");

 private:
  std::string _root;
  std::map<std::string, std::map<std::string, std::shared_ptr<const void>>> _assets;
  std::map<std::string, std::shared_ptr<const Prefab>> _scenes;
};

// Builds the objects of a template under parent (top level when none), binding fields and
// resolving references; returns the roots made (a scene may have several). The creation steps
// are the caller's (World::Instantiate runs them).
std::vector<GameObject*> BuildTemplate(World& world, const Prefab& prefab, Transform* parent, LoadContext& ctx);
// Builds a copy of a live object from the node it was built from; references inside the copied
// subtree are remapped into the copy, references outside it stay with the original's targets.
GameObject* BuildCopy(World& world, const GameObject& original, Transform* parent, LoadContext& ctx);

// Loads every asset under root and builds every template and scene; prints each error to stderr.
// With startScenes, one of those scenes must exist (the start opens the first there is).
// Returns 2 when there were errors, 0 otherwise.
int ValidateAssets(const std::string& root, const std::vector<std::string>& startScenes = {});

}  // namespace wf
