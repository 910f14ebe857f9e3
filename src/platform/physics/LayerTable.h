// LayerTable: the project's 32 collision layers (name <-> number) and the layer collision matrix.
// Built from assets/layers.json or in code (tests). Owns nothing but the table; the one symmetric
// pair test used by the broadphase and every query lives here.
#pragma once
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace wf {

class LayerTable {
 public:
  static constexpr int COUNT = 32;

  // Layer 0 is "Default"; every pair collides until told otherwise.
  LayerTable();

  // Parses the layers file; throws std::runtime_error naming the file and the bad entry.
  static LayerTable FromJsonText(const std::string& text, const std::string& fileName);
  static LayerTable FromFile(const std::string& path);

  void SetName(int layer, std::string name);
  const std::string& Name(int layer) const;
  // -1 when no layer has this name.
  int NameToLayer(std::string_view name) const;
  // Bits of the named layers; unknown names add nothing.
  uint32_t GetMask(std::initializer_list<std::string_view> names) const;

  // Row `a` of the matrix: bit b set when layers a and b collide. Kept symmetric.
  uint32_t CollisionMask(int layer) const { return _matrix[static_cast<size_t>(layer & 31)]; }
  void SetCollision(int a, int b, bool collide);
  bool Collides(int a, int b) const { return (CollisionMask(a) >> (b & 31)) & 1u; }

  // The pair test: each side's layer is in the other's mask, and neither side excludes the
  // other's layer. Symmetric by construction.
  static bool PairPasses(int layerA, uint32_t maskA, uint32_t excludeA, int layerB, uint32_t maskB,
                         uint32_t excludeB) {
    const uint32_t bitA = 1u << (layerA & 31), bitB = 1u << (layerB & 31);
    return (maskA & bitB) && (maskB & bitA) && !(excludeA & bitB) && !(excludeB & bitA);
  }
  // A cast's side of the same rule: the collider's layer is in the cast's mask.
  static bool MaskAccepts(uint32_t mask, int layer) { return (mask >> (layer & 31)) & 1u; }
  bool PairCollides(int layerA, uint32_t excludeA, int layerB, uint32_t excludeB) const {
    return PairPasses(layerA, CollisionMask(layerA), excludeA, layerB, CollisionMask(layerB), excludeB);
  }

 private:
  std::array<std::string, COUNT> _names;
  std::array<uint32_t, COUNT> _matrix;
};

// The project's table for game code (layers are project configuration): name -> number, masks.
namespace Layers {
// Installs the table (the app does it at start-up, tests as they need); asset files then resolve
// layer names through it as well.
void SetTable(const LayerTable& table);
const LayerTable& Table();
int NameToLayer(std::string_view name);
const std::string& LayerToName(int layer);
uint32_t GetMask(std::initializer_list<std::string_view> names);
// Changes whenever a table is installed.
uint64_t& TableVersion();
}  // namespace Layers

// A mask of layer names resolved once per installed table, for code that casts every step:
//   static LayerMask ground{"Default", "Floor"};  ... ground.Get()
// The names must outlive it (string literals).
class LayerMask {
 public:
  LayerMask(std::initializer_list<std::string_view> names) : _names(names) {}
  uint32_t Get();

 private:
  std::vector<std::string_view> _names;
  uint32_t _mask = 0;
  uint64_t _version = 0;
};

}  // namespace wf
