/*
 * Turns material data into shared Material instances and resolves material names in component data
 * back to them. The table registered at the bottom parses each entry through Material::Read and
 * names it after the context's object path; ReadValue later looks a name up and hands out the
 * stored instance. Problems in the data go to the LoadContext.
 */
#include "platform/render/Material.h"

#include "platform/scene/AssetValue.h"
#include "platform/scene/Assets.h"
#include "platform/scene/Reflection.h"

namespace wf {

bool SurfaceFromName(const std::string& name, Surface& out) {
  // The order must match the Surface enum, because the position found becomes the enum value:
  // "grain" is at 3, which is Surface::Grain.
  static const char* const names[kSurfaceCount] = {"none", "tiles", "panels", "grain", "face", "rope"};
  for (int i = 0; i < kSurfaceCount; ++i)
    if (name == names[i]) {
      out = static_cast<Surface>(i);
      return true;
    }
  return false;
}

MaterialRef Material::Instantiate(const Material& source) {
  auto m = std::make_shared<Material>(source);
  m->_name = source._name + " (Instance)";
  return m;
}

MaterialRef Material::Read(const AssetValue& doc, LoadContext& ctx) {
  if (!doc.IsObject()) {
    ctx.Error("a material is an object like {\"color\": [r, g, b, a], \"lit\": true}, got " + doc.Dump());
    return nullptr;
  }
  auto m = std::make_shared<Material>();
  for (const std::string& key : doc.Keys()) {
    ctx.field = key;
    if (key == "color")
      ReadValue(m->_color, doc.Get(key), ctx);
    else if (key == "lit")
      ReadValue(m->_lit, doc.Get(key), ctx);
    else if (key == "surface") {
      const AssetValue& v = doc.Get(key);
      if (!v.IsString() || !SurfaceFromName(v.AsString(), m->_surface))
        ctx.Error("expected one of \"none\", \"tiles\", \"panels\", \"grain\", \"face\", \"rope\", got " +
                  v.Dump());
    } else
      ctx.Error("unknown field (a material has \"color\", \"lit\" and \"surface\")");
  }
  ctx.field.clear();
  // The loop doesn't stop at the first bad field, so one pass can report several, but a context
  // that isn't ok discards the whole material.
  return ctx.ok() ? m : nullptr;
}

void ReadValue(MaterialRef& out, const AssetValue& v, LoadContext& ctx) {
  // Cleared first, so null data and both error paths leave the reference empty.
  out.reset();
  if (v.IsNull()) return;
  if (!v.IsString()) {
    ctx.Error("expected the name of a material, got " + v.Dump());
    return;
  }
  auto p = FindAssetErased(ctx.assets(), Material::kAssetKind, v.AsString());
  if (!p) {
    ctx.Error("missing material asset \"" + v.AsString() + "\"");
    return;
  }
  // Asset materials are shared and may be recoloured at run time, like any shared material.
  out = std::const_pointer_cast<Material>(std::static_pointer_cast<const Material>(p));
}

namespace {
// assets/materials.json: {"<name>": {"color": …, "lit": …}, …}
const bool kMaterialKindRegistered = [] {
  AssetDatabase::RegisterTable(Material::kAssetKind, "materials.json",
                               [](const AssetValue& doc, LoadContext& ctx) -> std::shared_ptr<const void> {
                                 MaterialRef m = Material::Read(doc, ctx);
                                 if (m) m->SetName(ctx.objectPath);
                                 return m;
                               });
  return true;
}();
}  // namespace

}  // namespace wf
