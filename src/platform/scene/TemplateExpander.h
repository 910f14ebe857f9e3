// TemplateExpander: reads a parsed template or scene document into a TemplateTree, checking
// component types and field names, inlining nested templates (found through a lookup) and
// applying their overrides. Field values are converted later, when objects are built.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/scene/AssetValue.h"
#include "platform/scene/TemplateTree.h"

namespace wf {

class TemplateExpander {
 public:
  // Finds the expanded tree of an included template; null when missing, with cycle set when the
  // template is being expanded further up (it includes itself).
  using Lookup = std::function<std::shared_ptr<const TemplateTree>(const std::string& name, bool& cycle)>;

  // Parses a JSON document (comments allowed); a syntax error names the line and column.
  static std::shared_ptr<const void> Parse(const std::string& text, LoadContext& ctx);

  // A template document is one object (its root is named after the template unless it says);
  // a scene document is {"objects": [...]}. Always returns a tree: broken parts are left out.
  static std::shared_ptr<TemplateTree> Expand(const std::shared_ptr<const void>& doc, bool isScene,
                                              const std::string& name, LoadContext& ctx, const Lookup& lookup);

  // The path of names from the file's root objects ("Human/waist/body").
  static std::string PathOf(const TemplateNode& node);
  // The descendant at a relative path of names ("" = from itself), or null.
  static const TemplateNode* FindBelow(const TemplateNode& from, const std::string& path);
};

}  // namespace wf
