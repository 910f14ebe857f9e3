// AssetValue: a read-only view of one value in a loaded asset file (JSON underneath), so that
// field readers can be written without the JSON header. LoadContext carries the file, the object
// path and the field being read, collects errors and defers references until the tree is built.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace wf {

class GameObject;
class Object;
class AssetDatabase;

class AssetValue {
 public:
  explicit AssetValue(const void* json = nullptr) : _json(json) {}
  bool IsNull() const;
  bool IsBool() const;
  bool IsNumber() const;
  bool IsInteger() const;
  bool IsString() const;
  bool IsArray() const;
  bool IsObject() const;
  bool AsBool() const;
  double AsNumber() const;
  int64_t AsInt() const;
  std::string AsString() const;
  size_t Size() const;
  AssetValue At(size_t i) const;
  bool Has(std::string_view key) const;
  AssetValue Get(std::string_view key) const;
  std::vector<std::string> Keys() const;
  std::string Dump() const;  // short text for messages
  const void* raw() const { return _json; }

 private:
  const void* _json;
};

class LoadContext {
 public:
  LoadContext(AssetDatabase* assets, std::string file) : _assets(assets), _file(std::move(file)) {}

  AssetDatabase* assets() const { return _assets; }
  const std::string& file() const { return _file; }
  // The loader switches file while building values written in other files (nested templates).
  void SetFile(std::string file) { _file = std::move(file); }
  std::string objectPath;
  std::string field;

  // Records one error: "<file>: <object path>: <field>: <message>".
  void Error(const std::string& message);
  const std::vector<std::string>& errors() const { return _errors; }
  bool ok() const { return _errors.empty(); }
  void AddErrors(const std::vector<std::string>& e) { _errors.insert(_errors.end(), e.begin(), e.end()); }

  // A reference by relative path inside the template; resolved once the whole tree exists.
  // The setter receives the object found at the path and returns false when it does not fit
  // (wrong component type): that is reported as a dangling reference.
  void DeferReference(std::string path, std::function<bool(GameObject*)> setter);
  // The same, for a component reference: the setter also gets n of a "path#n" suffix (0 without).
  void DeferReference(std::string path, std::function<bool(GameObject*, size_t nth)> setter);

  struct Pending {
    std::string path, file, objectPath, field;
    const void* scope;  // template node the path is relative to
    std::function<bool(GameObject*, size_t nth)> setter;
  };
  std::vector<Pending>& pending() { return _pending; }
  const void* scope = nullptr;

 private:
  AssetDatabase* _assets;
  std::string _file;
  std::vector<std::string> _errors;
  std::vector<Pending> _pending;
};

}  // namespace wf
