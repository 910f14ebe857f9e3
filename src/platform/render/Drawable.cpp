/*
 * Keeps the material slots and reads slot 0 for the colour, lighting and surface that MakeDraw
 * packs into a queue entry. _ownsInstance records whether slot 0 is a private copy; material()
 * sets it and both shared setters clear it.
 */
#include "platform/render/Drawable.h"

namespace wf {

void Drawable::Describe(ComponentFields<Drawable>& f) { f.Field("materials", &Drawable::_materials); }

const MaterialRef& Drawable::sharedMaterial() const {
  // Returned by reference, so the empty value has to outlive the call.
  static const MaterialRef none;
  return _materials.empty() ? none : _materials[0];
}

void Drawable::SetSharedMaterial(MaterialRef m) {
  if (_materials.empty()) _materials.resize(1);
  _materials[0] = std::move(m);
  _ownsInstance = false;
}

void Drawable::SetSharedMaterials(std::vector<MaterialRef> m) {
  _materials = std::move(m);
  _ownsInstance = false;
}

const MaterialRef& Drawable::material() {
  if (_materials.empty()) _materials.resize(1);
  if (!_ownsInstance) {
    // Copies on first request only; an empty slot gets a default material, so the result is not
    // null.
    _materials[0] = _materials[0] ? Material::Instantiate(*_materials[0]) : std::make_shared<Material>();
    _ownsInstance = true;
  }
  return _materials[0];
}

Color Drawable::drawColor() const {
  const MaterialRef& m = sharedMaterial();
  return m ? m->color() : kWhite;
}

bool Drawable::drawLit() const {
  const MaterialRef& m = sharedMaterial();
  return m ? m->lit() : true;
}

Surface Drawable::drawSurface() const {
  const MaterialRef& m = sharedMaterial();
  return m ? m->surface() : Surface::None;
}

MeshDraw Drawable::MakeDraw(std::shared_ptr<const Mesh> mesh, const glm::mat4& model) const {
  return {std::move(mesh), model, drawColor(), drawLit(), drawSurface(), _flash};
}

}  // namespace wf
