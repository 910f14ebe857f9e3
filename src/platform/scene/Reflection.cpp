/*
 * Converts parsed asset values into typed fields and keeps the table of component types by name.
 * The scalar, vector and colour readers check the whole value first and write their output only on
 * success, so a rejected value is reported through the LoadContext and leaves the field as it was.
 * Enum reading differs: it returns 0 after an error, and the calling template stores that.
 * References are handed to the context as a path with a setter, to be bound later.
 */
#include "platform/scene/Reflection.h"

#include <cmath>
#include <limits>

#include "platform/scene/Transform.h"

namespace wf {

// ---------------------------------------------------------------- registry

ComponentRegistry& ComponentRegistry::Get() {
  // Built on the first call, so the static registrations in other source files can run in whatever
  // order the program initialises them.
  static ComponentRegistry registry;
  return registry;
}

// A second registration empties the field list because RegisterComponent runs Describe again,
// which would otherwise list each field twice.
ComponentType& ComponentRegistry::Add(const std::string& name) {
  auto& slot = _types[name];
  if (!slot) {
    slot = std::make_unique<ComponentType>();
    slot->name = name;
  } else {
    // Registered again (the same class linked twice): keep the entry, whose address is captured.
    slot->fields.clear();
  }
  return *slot;
}

// The map's transparent comparator lets a string_view be looked up without building a string. An
// unknown name gives null.
const ComponentType* ComponentRegistry::Find(std::string_view name) const {
  auto it = _types.find(name);
  return it == _types.end() ? nullptr : it->second.get();
}

std::vector<std::string> ComponentRegistry::Names() const {
  std::vector<std::string> names;
  for (auto& [name, type] : _types) names.push_back(name);
  return names;
}

// ---------------------------------------------------------------- scalars

namespace {

// A float field takes only what a float holds; a larger double would become infinity.
bool InFloatRange(double d) { return std::abs(d) <= std::numeric_limits<float>::max(); }

// A whole number may be written 3 or 3.0, while 3.5 fails the floor test. Both bounds are
// inclusive, and out is written only when the result is true.
bool ReadWhole(const AssetValue& v, LoadContext& ctx, double lo, double hi, const char* what, int64_t& out) {
  if (!v.IsNumber() || std::floor(v.AsNumber()) != v.AsNumber()) {
    ctx.Error(std::string("expected ") + what + ", got " + v.Dump());
    return false;
  }
  double d = v.AsNumber();
  if (d < lo || d > hi) {
    ctx.Error(std::string("expected ") + what + ", got " + v.Dump() + " (out of range)");
    return false;
  }
  // The callers' bounds all lie within 2^53 either way, so after the range check the cast from
  // double cannot overflow.
  out = v.IsInteger() ? v.AsInt() : static_cast<int64_t>(d);
  return true;
}

// Needs exactly n elements. All are checked before the first is written, so out is never half
// filled; the loop's ok test also keeps At from being called on a value of the wrong shape.
bool ReadNumbers(const AssetValue& v, LoadContext& ctx, size_t n, const char* what, float* out) {
  bool ok = v.IsArray() && v.Size() == n;
  for (size_t i = 0; ok && i < n; ++i) ok = v.At(i).IsNumber() && InFloatRange(v.At(i).AsNumber());
  if (!ok) {
    ctx.Error(std::string("expected ") + what + ", got " + v.Dump());
    return false;
  }
  for (size_t i = 0; i < n; ++i) out[i] = static_cast<float>(v.At(i).AsNumber());
  return true;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

void ReadValue(bool& out, const AssetValue& v, LoadContext& ctx) {
  if (!v.IsBool()) {
    ctx.Error("expected true or false, got " + v.Dump());
    return;
  }
  out = v.AsBool();
}

void ReadValue(int& out, const AssetValue& v, LoadContext& ctx) {
  int64_t i;
  if (ReadWhole(v, ctx, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), "a whole number", i))
    out = static_cast<int>(i);
}

void ReadValue(int64_t& out, const AssetValue& v, LoadContext& ctx) {
  int64_t i;
  // Doubles hold whole numbers exactly up to 2^53; beyond that the file is suspect anyway.
  if (ReadWhole(v, ctx, -9007199254740992.0, 9007199254740992.0, "a whole number", i)) out = i;
}

void ReadValue(uint32_t& out, const AssetValue& v, LoadContext& ctx) {
  int64_t i;
  if (ReadWhole(v, ctx, 0, std::numeric_limits<uint32_t>::max(), "a whole number from 0", i))
    out = static_cast<uint32_t>(i);
}

void ReadValue(float& out, const AssetValue& v, LoadContext& ctx) {
  if (!v.IsNumber()) {
    ctx.Error("expected a number, got " + v.Dump());
    return;
  }
  if (!InFloatRange(v.AsNumber())) {
    ctx.Error("expected a number, got " + v.Dump() + " (out of range)");
    return;
  }
  out = static_cast<float>(v.AsNumber());
}

void ReadValue(double& out, const AssetValue& v, LoadContext& ctx) {
  if (!v.IsNumber()) {
    ctx.Error("expected a number, got " + v.Dump());
    return;
  }
  out = v.AsNumber();
}

void ReadValue(std::string& out, const AssetValue& v, LoadContext& ctx) {
  if (!v.IsString()) {
    ctx.Error("expected a string, got " + v.Dump());
    return;
  }
  out = v.AsString();
}

// ---------------------------------------------------------------- vectors, angles, colours

void ReadValue(glm::vec2& out, const AssetValue& v, LoadContext& ctx) {
  float f[2];
  if (ReadNumbers(v, ctx, 2, "[x, y]", f)) out = {f[0], f[1]};
}

void ReadValue(glm::vec3& out, const AssetValue& v, LoadContext& ctx) {
  float f[3];
  if (ReadNumbers(v, ctx, 3, "[x, y, z]", f)) out = {f[0], f[1], f[2]};
}

void ReadValue(glm::vec4& out, const AssetValue& v, LoadContext& ctx) {
  float f[4];
  if (ReadNumbers(v, ctx, 4, "[x, y, z, w]", f)) out = {f[0], f[1], f[2], f[3]};
}

void ReadValue(glm::quat& out, const AssetValue& v, LoadContext& ctx) {
  float f[3];
  if (ReadNumbers(v, ctx, 3, "Euler angles [x, y, z] in degrees", f)) out = Euler::ToQuat({f[0], f[1], f[2]});
}

// Alpha starts at 255, so the forms without it give an opaque colour. Both forms fill the same
// four bytes, and out is set only once they have all passed.
void ReadValue(Color& out, const AssetValue& v, LoadContext& ctx) {
  const char* expected = "a colour [r, g, b] or [r, g, b, a] (0-255) or \"#RRGGBB[AA]\"";
  uint8_t bytes[4] = {0, 0, 0, 255};
  if (v.IsString()) {
    std::string s = v.AsString();
    bool ok = (s.size() == 7 || s.size() == 9) && s[0] == '#';
    for (size_t i = 1; ok && i < s.size(); ++i) ok = HexDigit(s[i]) >= 0;
    if (!ok) {
      ctx.Error(std::string("expected ") + expected + ", got " + v.Dump());
      return;
    }
    // Pair i sits at characters 1 + 2i and 2 + 2i. "#FF8000" has 7 characters, so i runs from 0 to
    // 2 and gives 255, 128, 0; the 9-character form adds a fourth pass for alpha.
    for (size_t i = 0; i * 2 + 1 < s.size(); ++i)
      bytes[i] = static_cast<uint8_t>(HexDigit(s[1 + i * 2]) * 16 + HexDigit(s[2 + i * 2]));
  } else {
    bool ok = v.IsArray() && (v.Size() == 3 || v.Size() == 4);
    for (size_t i = 0; ok && i < v.Size(); ++i) {
      AssetValue c = v.At(i);
      // Components are bytes, not fractions: 0.5 is refused, and [1, 1, 1] is almost black. The
      // range test must precede the cast, which is undefined for a double that does not fit.
      ok = c.IsNumber() && c.AsNumber() >= 0 && c.AsNumber() <= 255 && std::floor(c.AsNumber()) == c.AsNumber();
      if (ok) bytes[i] = static_cast<uint8_t>(c.AsNumber());
    }
    if (!ok) {
      ctx.Error(std::string("expected ") + expected + ", got " + v.Dump());
      return;
    }
  }
  out = Color::FromBytes(bytes[0], bytes[1], bytes[2], bytes[3]);
}

// ---------------------------------------------------------------- enums, references

int ReadEnumValue(const std::vector<std::pair<const char*, int>>* names, const AssetValue& v, LoadContext& ctx) {
  // Names match exactly, including case. Without a name table a string falls through to the error
  // at the end.
  if (v.IsString() && names) {
    std::string s = v.AsString();
    for (auto& [name, value] : *names)
      if (s == name) return value;
    std::string list;
    for (auto& [name, value] : *names) list += (list.empty() ? "" : ", ") + std::string(name);
    ctx.Error("unknown value " + v.Dump() + " (one of " + list + ")");
    return 0;
  }
  // A number is taken without looking it up in the table, so it may be a value that has no name
  // there. The bound on its magnitude keeps the cast to int defined.
  if (v.IsNumber() && std::floor(v.AsNumber()) == v.AsNumber() &&
      std::abs(v.AsNumber()) <= std::numeric_limits<int>::max())
    return static_cast<int>(v.AsNumber());
  std::string message = names ? "expected a name or a whole number, got " : "expected a whole number, got ";
  message += v.Dump();
  ctx.Error(message);
  return 0;
}

// Only the value's type can fail here; whether the path leads to a fitting target is known when
// the setter runs. A null Ref field never gets this far, since its reader returns first and leaves
// it as none.
void DeferRefRead(const AssetValue& v, LoadContext& ctx, std::function<bool(GameObject*, size_t)> setter) {
  if (!v.IsString()) {
    ctx.Error("expected a path like \"a/b\", got " + v.Dump());
    return;
  }
  ctx.DeferReference(v.AsString(), std::move(setter));
}

}  // namespace wf
