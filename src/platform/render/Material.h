// Material: how a surface is shaded: a main colour with alpha, lit or unlit, and a surface
// pattern the renderer makes at start (tiles, panels, wood grain, a face, a twisted rope). Materials are
// shared through MaterialRef; an asset material is the same instance for every renderer naming
// it, and a copy (Instantiate) is a new instance whose changes leave the original alone.
#pragma once
#include <memory>
#include <string>

#include "platform/scene/Color.h"

namespace wf {

class AssetValue;
class LoadContext;
class Material;
using MaterialRef = std::shared_ptr<Material>;

// The patterns, in the order of the renderer's texture layers (None draws plain colour).
enum class Surface { None, Tiles, Panels, Grain, Face, Rope };
inline constexpr int kSurfaceCount = 6;
// "tiles" … by name; false for an unknown name.
bool SurfaceFromName(const std::string& name, Surface& out);

class Material {
 public:
  static constexpr const char* kAssetKind = "material";

  Material() = default;
  explicit Material(Color color, bool lit = true) : _color(color), _lit(lit) {}

  // A new instance with the same settings, named "<name> (Instance)".
  static MaterialRef Instantiate(const Material& source);
  static MaterialRef Make(Color color, bool lit = true) { return std::make_shared<Material>(color, lit); }

  const Color& color() const { return _color; }
  void SetColor(const Color& c) { _color = c; }
  bool lit() const { return _lit; }
  void SetLit(bool lit) { _lit = lit; }
  const std::string& name() const { return _name; }
  void SetName(std::string n) { _name = std::move(n); }
  bool transparent() const { return _color.a < 0.999f; }
  Surface surface() const { return _surface; }
  void SetSurface(Surface s) { _surface = s; }

  // Reads one material asset ({"color": …, "lit": …, "surface": "tiles"}); errors go to ctx.
  static MaterialRef Read(const AssetValue& doc, LoadContext& ctx);

 private:
  Color _color = kWhite;
  bool _lit = true;
  Surface _surface = Surface::None;
  std::string _name;
};

// Field reader: a material field names a material asset (the shared instance).
void ReadValue(MaterialRef& out, const AssetValue& v, LoadContext& ctx);

}  // namespace wf
