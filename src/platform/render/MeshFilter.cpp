/*
 * Reads a mesh field as a shared primitive: null clears it, while any other unmatched value leaves
 * it empty and reports the names on offer.
 */
#include "platform/render/MeshFilter.h"

namespace wf {

void ReadValue(std::shared_ptr<const Mesh>& out, const AssetValue& v, LoadContext& ctx) {
  out.reset();
  if (v.IsNull()) return;
  if (v.IsString()) out = Mesh::Primitive(v.AsString());
  if (!out) {
    std::string names;
    for (auto& n : Mesh::PrimitiveNames()) names += (names.empty() ? "" : ", ") + n;
    ctx.Error("unknown mesh " + v.Dump() + " (one of " + names + ")");
  }
}

void MeshFilter::Describe(ComponentFields<MeshFilter>& f) { f.Field("mesh", &MeshFilter::_mesh); }
WF_REGISTER_COMPONENT(MeshFilter)

}  // namespace wf
