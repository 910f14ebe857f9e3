// TemplateTree: one asset file's object tree after loading, nested templates inlined and their
// overrides applied, ready to build objects from. It owns its nodes and keeps alive every parsed
// document its field values point into (its own and those of the templates it includes).
#pragma once
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace wf {

class ComponentType;
struct FieldInfo;
struct TemplateNode;

// One field value as written, with where it was written (for references and for messages).
struct TemplateField {
  const FieldInfo* info = nullptr;
  const void* value = nullptr;          // a JSON value inside one of the tree's documents
  const TemplateNode* scope = nullptr;  // reference paths in the value start here
  std::string file, objectPath;
};

struct TemplateComponent {
  const ComponentType* type = nullptr;
  bool enabled = true;
  std::vector<TemplateField> fields;
};

struct TemplateNode {
  std::string name;
  std::string tag = "Untagged";
  int layer = 0;
  std::string layerName;  // looked up when built; empty = use layer
  std::string layerFile, layerPath;
  bool active = true;
  glm::vec3 position{0.0f};
  glm::quat rotation{1, 0, 0, 0};
  glm::vec3 scale{1.0f};
  std::vector<TemplateComponent> components;
  std::vector<std::unique_ptr<TemplateNode>> children;
  TemplateNode* parent = nullptr;

  // True when this is n or an ancestor of n.
  bool Contains(const TemplateNode* n) const {
    for (; n; n = n->parent)
      if (n == this) return true;
    return false;
  }
};

struct TemplateTree {
  // Above the file's objects: a template has one child (its root), a scene one per root object.
  // It is never built; scene reference paths start here.
  TemplateNode top;
  bool isScene = false;
  std::vector<std::shared_ptr<const void>> documents;

  const TemplateNode* root() const { return top.children.empty() ? nullptr : top.children.front().get(); }
};

}  // namespace wf
