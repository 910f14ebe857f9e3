/*
 * Keeps layer names and a 32-row bit matrix of which layers collide, and builds both from JSON
 * text with strict checks. One table is installed for the whole process, and the free functions in
 * Layers read from it. Installing a table raises a version number, which LayerMask compares with
 * its own to know when its cached bits are out of date.
 */
#include "platform/physics/LayerTable.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

#include "platform/scene/Assets.h"
#include "platform/scene/JsonLimits.h"

namespace wf {

LayerTable::LayerTable() {
  _names[0] = "Default";
  _matrix.fill(0xFFFFFFFFu);
}

void LayerTable::SetName(int layer, std::string name) {
  if (layer < 0 || layer >= COUNT) throw std::out_of_range("layer number out of range");
  _names[static_cast<size_t>(layer)] = std::move(name);
}

const std::string& LayerTable::Name(int layer) const {
  static const std::string none;
  // An out-of-range number gives a reference to a static empty string, so the result is valid for
  // any input.
  return layer >= 0 && layer < COUNT ? _names[static_cast<size_t>(layer)] : none;
}

int LayerTable::NameToLayer(std::string_view name) const {
  // Unnamed layers hold empty strings, so without this check an empty name would match the first
  // of them.
  if (name.empty()) return -1;
  for (int i = 0; i < COUNT; ++i)
    if (_names[static_cast<size_t>(i)] == name) return i;
  return -1;
}

// With "Default" on layer 0 and "Floor" on layer 3, asking for both gives 1 | 8 = 9.
uint32_t LayerTable::GetMask(std::initializer_list<std::string_view> names) const {
  uint32_t m = 0;
  for (auto n : names)
    if (int l = NameToLayer(n); l >= 0) m |= 1u << l;
  return m;
}

void LayerTable::SetCollision(int a, int b, bool collide) {
  // Writes one direction only, so it runs twice to keep the matrix symmetric: turning off 2 and 5
  // clears bit 5 of row 2 and bit 2 of row 5. Numbers wrap to 0-31 here, unlike in SetName, which
  // throws.
  auto set = [&](int row, int col) {
    uint32_t& r = _matrix[static_cast<size_t>(row & 31)];
    r = collide ? (r | (1u << (col & 31))) : (r & ~(1u << (col & 31)));
  };
  set(a, b);
  set(b, a);
}

// File format:
//   { "layers": { "0": "Default", "20": "Human1", ... },
//     "ignore": [ ["Wall", "ThroughWall"], ["Human1", "Human1"], ... ] }
// Every pair collides except the listed ones; a pair may name a layer by name or number.
LayerTable LayerTable::FromJsonText(const std::string& text, const std::string& fileName) {
  // Always throws, so the code after each call can rely on the condition that was checked.
  auto fail = [&](const std::string& what) -> void { throw std::runtime_error(fileName + ": " + what); };
  nlohmann::json doc;
  try {
    doc = ParseBoundedJson<nlohmann::json>(text, 8);
  } catch (const std::exception& e) {
    fail(std::string("not valid JSON: ") + e.what());
  }
  if (!doc.is_object()) fail("expected an object with \"layers\" and \"ignore\"");
  for (auto it = doc.begin(); it != doc.end(); ++it)
    if (it.key() != "layers" && it.key() != "ignore") fail("unknown key \"" + it.key() + "\"");
  LayerTable t;
  // The constructor named layer 0 "Default"; clearing it lets the file give that name to another
  // layer without a false duplicate error.
  t._names[0].clear();
  if (!doc.contains("layers") || !doc["layers"].is_object()) fail("\"layers\" must be an object of number: name");
  for (auto it = doc["layers"].begin(); it != doc["layers"].end(); ++it) {
    int n = -1;
    try {
      size_t used = 0;
      n = std::stoi(it.key(), &used);
      // stoi stops at the first character it can't use: "12abc" yields 12 with used = 2, and the
      // length check turns that into -1. Text with no number throws and leaves n at -1, so both
      // end in the range error below.
      if (used != it.key().size()) n = -1;
    } catch (...) {
    }
    if (n < 0 || n >= COUNT) fail("layers: \"" + it.key() + "\" is not a layer number 0-31");
    if (!it.value().is_string()) fail("layers." + it.key() + ": expected a name");
    std::string name = it.value().get<std::string>();
    if (int other = t.NameToLayer(name); other >= 0 && !name.empty())
      fail("layers." + it.key() + ": \"" + name + "\" is already layer " + std::to_string(other));
    t._names[static_cast<size_t>(n)] = name;
  }
  // Optional, and read after all the layers so that pairs can use any name from the file whatever
  // the key order.
  if (doc.contains("ignore")) {
    const auto& ig = doc["ignore"];
    if (!ig.is_array()) fail("\"ignore\" must be a list of [layer, layer] pairs");
    for (size_t i = 0; i < ig.size(); ++i) {
      const std::string where = "ignore[" + std::to_string(i) + "]";
      if (!ig[i].is_array() || ig[i].size() != 2) fail(where + ": expected [layer, layer]");
      int ab[2];
      for (int k = 0; k < 2; ++k) {
        const auto& v = ig[i][static_cast<size_t>(k)];
        // A number needs only to be in range; the layer may have no name.
        if (v.is_number_integer())
          ab[k] = v.get<int>();
        else if (v.is_string())
          ab[k] = t.NameToLayer(v.get<std::string>());
        else
          ab[k] = -1;
        if (ab[k] < 0 || ab[k] >= COUNT) fail(where + ": unknown layer " + v.dump());
      }
      t.SetCollision(ab[0], ab[1], false);
    }
  }
  return t;
}

LayerTable LayerTable::FromFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error(path + ": cannot read the layer table");
  std::stringstream ss;
  ss << in.rdbuf();
  return FromJsonText(ss.str(), path);
}

namespace Layers {
namespace {
LayerTable& Current() {
  static LayerTable table;
  return table;
}
}  // namespace

void SetTable(const LayerTable& table) {
  Current() = table;
  ++TableVersion();
  // The resolver looks up Current() on each call instead of capturing a table, so it follows later
  // installs.
  SetLayerNameResolver([](const std::string& name) { return Current().NameToLayer(name); });
}
const LayerTable& Table() { return Current(); }
int NameToLayer(std::string_view name) { return Current().NameToLayer(name); }
const std::string& LayerToName(int layer) { return Current().Name(layer); }
uint32_t GetMask(std::initializer_list<std::string_view> names) { return Current().GetMask(names); }
uint64_t& TableVersion() {
  // Starts above LayerMask's initial 0, so the first Get() resolves the names even if no table was
  // installed.
  static uint64_t version = 1;
  return version;
}
}  // namespace Layers

uint32_t LayerMask::Get() {
  if (_version != Layers::TableVersion()) {
    _mask = 0;
    for (std::string_view n : _names)
      if (int l = Layers::NameToLayer(n); l >= 0) _mask |= 1u << l;
    _version = Layers::TableVersion();
  }
  return _mask;
}

}  // namespace wf
