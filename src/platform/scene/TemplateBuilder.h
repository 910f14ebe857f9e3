// TemplateBuilder: makes live objects from an expanded template tree, or from the part of it a
// live object was built from (a copy). It binds component fields, then resolves the references
// once every object of the build exists. It owns nothing it builds: the World does.
#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/scene/AssetValue.h"
#include "platform/scene/Ref.h"
#include "platform/scene/TemplateTree.h"

namespace wf {

class World;
class GameObject;
class Transform;

class TemplateBuilder {
 public:
  TemplateBuilder(World& world, LoadContext& ctx) : _world(world), _ctx(ctx), _file(ctx.file()) {}

  // Every top-level object of the tree, under parent (top level when null).
  std::vector<GameObject*> Build(const std::shared_ptr<const TemplateTree>& tree, Transform* parent);
  // A copy of the original's subtree as its template describes it, at the original's pose.
  GameObject* Copy(const GameObject& original, Transform* parent);

 private:
  GameObject* BuildNode(const TemplateNode& node, Transform* parent);
  void ResolveReferences(size_t firstPending, const GameObject* original);
  // The live object that plays the target node's part for the original (outside a copy).
  GameObject* FindLive(const GameObject& original, const TemplateNode& target) const;
  GameObject* Descend(GameObject& from, const TemplateNode& fromNode, const TemplateNode& target) const;
  void RestoreContext();

  World& _world;
  LoadContext& _ctx;
  std::string _file;  // the caller's, put back afterwards
  std::shared_ptr<const TemplateTree> _tree;
  std::unordered_map<const TemplateNode*, GameObject*> _built;
  std::vector<std::pair<const void*, Ref<GameObject>>> _outside;
};

}  // namespace wf
